// Effects: the four explosion frames, the splash drops and the "50" popup.
#include <cmath>

#include "art.h"
#include "detmath.h"

namespace assetgen {

namespace {

const std::vector<Rgb> kFire = {{96, 18, 14},   {160, 32, 18},   {214, 64, 20},  {244, 118, 28},
                                {255, 172, 44}, {255, 222, 100}, {255, 248, 200}};
const std::vector<Rgb> kSmoke = {
    {44, 38, 42}, {68, 60, 62}, {96, 86, 84}, {128, 118, 112}, {160, 150, 142}};

// cos(k * angle of (dx, dy)) without an arctangent: the real part of the unit
// vector raised to the k-th power.
double CosMultiple(double dx, double dy, int k) {
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-9) return 1.0;
    const double c = dx / len;
    const double s = dy / len;
    double re = 1.0;
    double im = 0.0;
    for (int i = 0; i < k; ++i) {
        const double nextRe = re * c - im * s;
        im = re * s + im * c;
        re = nextRe;
    }
    return re;
}

// The last frame: a ring of round smoke puffs lit from the top left, thinning
// out through an ordered dither towards their edges, with a few embers.
Rgb SmokePixel(int x, int y) {
    struct Puff {
        double x, y, r;
    };
    static const Puff kPuffs[] = {{17.0, 17.0, 6.0}, {10.5, 12.0, 5.0}, {23.5, 11.0, 5.5},
                                  {25.0, 21.5, 5.0}, {17.5, 26.0, 5.0}, {9.0, 22.5, 5.5},
                                  {17.0, 7.5, 4.5}};
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (const Puff& p : kPuffs) {
        const double dx = (x + 0.5 - p.x) / p.r;
        const double dy = (y + 0.5 - p.y) / p.r;
        const double d2 = dx * dx + dy * dy;
        if (d2 > 1.0) continue;
        // Thin at the rim: drop pixels where the density is below the dither.
        const double density = (1.0 - d2) * 1.5;
        if (density < (kBayer[y & 3][x & 3] + 0.5) / 16.0) return Rgb{};
        const double dz = std::sqrt(1.0 - d2);
        const double light = 0.3 - 0.3 * dx - 0.35 * dy + 0.25 * dz;
        if (Hash(x, y, 5) % 29 == 0 && d2 < 0.5) return kFire[2 + Hash(x, y, 6) % 3];
        return Shade(kSmoke, light, x, y, 0.6);
    }
    return Rgb{};
}

}  // namespace

Image DrawExplosion(int frame) {
    const int size = 34;
    Image image(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c;
            const double dy = y + 0.5 - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double noise = FractalNoise(x * 0.22, y * 0.22, 3, 17 + uint32_t(frame));
            Rgb colour{};
            if (frame == 0) {
                // The flash: a white-hot ball with eight spikes of light.
                const double spike = CosMultiple(dx, dy, 4) * CosMultiple(dx, dy, 4);
                const double rays = spike * spike * spike;
                const double heat =
                    1.25 - d / 8.5 + rays * (1.0 - d / 16.0) * 0.9 + (noise - 0.5) * 0.3;
                if (heat > 0.12) colour = Shade(kFire, heat, x, y);
            } else if (frame == 1) {
                // The fireball at full size.
                const double r = d / (12.5 + 3.0 * (noise - 0.5));
                const double heat = 1.08 - r * r * 0.85 + (noise - 0.5) * 0.5;
                if (r < 1.0) colour = Shade(kFire, heat, x, y);
            } else if (frame == 2) {
                // Burning out: the core cools and smoke rolls in at the edges.
                const double r = d / (14.5 + 4.0 * (noise - 0.5));
                const double heat = 0.78 * (1.0 - r * r) + (noise - 0.5) * 0.9 - 0.05;
                if (r < 1.0) {
                    colour = heat > 0.2 ? Shade(kFire, heat * 1.1, x, y)
                                        : Shade(kSmoke, 0.9 - r * 0.5, x, y);
                }
            } else {
                colour = SmokePixel(x, y);
            }
            image.Set(x, y, colour);
        }
    }
    return image;
}

Image DrawSplash(int frame) {
    const std::vector<Rgb> water = {
        {40, 80, 200}, {70, 136, 250}, {140, 196, 255}, {230, 246, 255}};
    Image image(15, 6);
    // The bottom row is the water line. A ring of ripples spreads along it...
    const int ripple = 1 + 2 * frame;
    for (int x = 7 - ripple; x <= 7 + ripple; ++x) {
        const int fromCentre = std::abs(x - 7);
        if (fromCentre >= ripple - 1) image.Set(x, 5, water[frame < 2 ? 2 : 1]);
    }
    // ...a column of water shoots up and falls back...
    const int column[4] = {3, 2, 4, 6};
    for (int y = column[frame]; y < 6; ++y) {
        image.Set(7, y, water[y == column[frame] ? 3 : 2]);
        if (y > column[frame] + (frame == 0 ? 0 : 1)) {
            image.Set(6, y, water[1]);
            image.Set(8, y, water[1]);
        }
    }
    // ...and drops fly up and out under gravity, head bright, trail darker.
    struct Drop {
        double vx, vy;
    };
    const Drop drops[] = {{-2.1, -5.2}, {2.2, -5.0},  {-3.6, -3.6},
                          {3.7, -3.8},  {-5.0, -2.4}, {5.1, -2.2}};
    const double t = 0.3 + 0.42 * frame;
    const double gravity = 6.0;
    for (const Drop& d : drops) {
        const int px = int(std::floor(7.5 + d.vx * t));
        const int py = int(std::floor(5.5 + d.vy * t + 0.5 * gravity * t * t));
        if (py > 4 || py < 0) continue;
        image.Set(px, py, water[frame < 3 ? 3 : 2]);
        const bool falling = d.vy + gravity * t > 0.0;
        const int trail = py + (falling ? -1 : 1);
        if (trail >= 0 && trail <= 4) image.Set(px, trail, water[1]);
    }
    return image;
}

Image DrawFifty() {
    // Bold figures with two-pixel strokes, 5 x 6 each.
    const char* five[] = {"#####", "##...", "####.", "...##", "##.##", ".###."};
    const char* zero[] = {".###.", "##.##", "##.##", "##.##", "##.##", ".###."};
    const std::vector<Rgb> gold = {
        {214, 90, 20}, {240, 140, 24}, {255, 196, 48}, {255, 236, 120}, {255, 252, 210}};
    const Rgb outline = {96, 24, 16};
    Image image(16, 8);
    Mask glyphs(16, 8);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            glyphs.Set(1 + x, 1 + y, five[y][x] == '#');
            glyphs.Set(9 + x, 1 + y, zero[y][x] == '#');
        }
    }
    Fill(image, glyphs.Border(true), outline);
    Fill(image, glyphs, [&](int x, int y) { return Shade(gold, 1.0 - (y - 1) * 0.17, x, y, 0.0); });
    return image;
}

}  // namespace assetgen
