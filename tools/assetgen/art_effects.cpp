// Effects: the four explosion frames, the splash and the "50" popup.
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

// The last frame: a ring of smoke spreading out from where the fireball was,
// torn by noise and thinned through an ordered dither where it is sparse, lit
// from the top left, with a few embers still glowing in it.
Rgb SmokePixel(int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double dx = x + 0.5 - 17.0;
    const double dy = y + 0.5 - 17.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double torn = FractalNoise(x * 0.3, y * 0.3, 3, 91);
    // The ring's radius wanders with the noise, so it reads as billows.
    const double spread = (d + (torn - 0.5) * 8.0 - 9.0) / 8.0;
    const double density = (1.0 - spread * spread) * (0.25 + 1.1 * torn) - 0.1;
    if (density <= (kBayer[y & 3][x & 3] + 0.5) / 16.0 * 0.8) return Rgb{};
    if (d < 11.0 && density > 0.45 && Hash(x, y, 5) % 19 == 0) return kFire[2 + Hash(x, y, 6) % 3];
    const double facing = d > 0.0 ? -(dx + dy) / d : 0.0;  // towards the light
    const double light =
        0.2 + 0.5 * FractalNoise(x * 0.2 + 9.0, y * 0.2, 2, 92) + 0.2 * facing + 0.3 * density;
    return Shade(kSmoke, light, x, y, 0.6);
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
    // Drawn pixel by pixel, since at 15 x 6 every pixel is a drop: a crown of
    // water rises from the water line (the bottom row), shoots up in two jets,
    // breaks into drops that fly outwards, and falls back in rings of ripples.
    // W white foam, L light, B blue, D deep blue.
    static const char* kFrames[4][6] = {
        {"...............", "...............", ".....W...W.....", ".....LW.WL.....",
         "....LLLBLLL....", "...DBBBBBBBD..."},
        {"....W.....W....", "....L.....L....", ".....W...W.....", ".....L...L.....",
         "....LB...BL....", "..DBBB...BBBD.."},
        {"...W.......W...", "..L.........L..", "...............", "....W.....W....",
         "...............", ".DBB.......BBD."},
        {"...............", "...............", ".W...........W.", ".L...........L.",
         "W.............W", "BD...........DB"},
    };
    const char kKeys[] = "WLBD";
    const Rgb kColours[] = {{236, 248, 255}, {150, 204, 255}, {80, 140, 245}, {44, 90, 200}};
    Image image(15, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 15; ++x) {
            for (int k = 0; k < 4; ++k) {
                if (kFrames[frame][y][x] == kKeys[k]) image.Set(x, y, kColours[k]);
            }
        }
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
