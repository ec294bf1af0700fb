// The rock: a lumpy, cratered body rendered in 3D and turned a ninth of a
// revolution per step about a tilted axis, so that its outline and its light
// both change from frame to frame the way a tumbling stone's do.
#include <cmath>

#include "art.h"
#include "detmath.h"

namespace assetgen {

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
Vec3 Normalised(Vec3 a) {
    return a * (1.0 / Length(a));
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rodrigues' rotation of v about the unit axis k.
Vec3 Rotate(Vec3 v, Vec3 k, double angle) {
    const double c = Cos(angle);
    const double s = Sin(angle);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0 - c));
}

struct Crater {
    Vec3 centre;
    double radius;  // in units of 1 - cos(angle)
    double depth;
};

const Crater kCraters[] = {
    {{0.55, -0.35, 0.76}, 0.10, 0.10}, {{-0.6, 0.45, 0.66}, 0.07, 0.08},
    {{0.1, 0.75, -0.65}, 0.12, 0.10},  {{-0.7, -0.5, -0.5}, 0.08, 0.09},
    {{0.85, 0.3, -0.4}, 0.05, 0.07},   {{-0.1, -0.9, 0.4}, 0.06, 0.07},
};

// Distance from the rock's centre to its surface in direction d (unit, rock
// frame), in pixels.
double SurfaceRadius(Vec3 d) {
    // A squashed potato with two knobs...
    double r = 1.0 + 0.16 * d.x * d.x - 0.10 * d.z * d.z - 0.06 * d.y * d.y;
    const double knobA = Dot(d, Normalised({0.6, 0.7, 0.3}));
    const double knobB = Dot(d, Normalised({-0.8, -0.2, 0.55}));
    if (knobA > 0.6) r += 0.25 * (knobA - 0.6) * (knobA - 0.6) / 0.16;
    if (knobB > 0.7) r += 0.18 * (knobB - 0.7) * (knobB - 0.7) / 0.09;
    // ...with a grainy surface and a few craters with raised rims.
    r += 0.05 * (ValueNoise3(d.x * 2.5 + 7.0, d.y * 2.5, d.z * 2.5, 31) - 0.5);
    for (const Crater& c : kCraters) {
        const double s = (1.0 - Dot(d, Normalised(c.centre))) / c.radius;
        if (s < 1.0) {
            r -= c.depth * (1.0 - s * s);
        } else if (s < 1.6) {
            const double u = (s - 1.3) / 0.3;
            r += c.depth * 0.35 * (1.0 - u * u);
        }
    }
    return 7.2 * r;
}

const std::vector<Rgb> kRock = {{46, 34, 32},    {70, 54, 46},    {98, 78, 64},   {128, 104, 84},
                                {158, 132, 106}, {190, 164, 134}, {222, 200, 170}};

}  // namespace

Image DrawRock(int step, int width, int height) {
    const Vec3 axis = Normalised({0.35, 0.55, 0.75});
    // The game plays the frames in falling order; counting the angle down makes
    // the rock roll the way it flies, to the left.
    const double angle = -2.0 * kPi * step / kRockSteps;
    const Vec3 light = Normalised({-0.55, -0.75, 0.55});
    const double cx = width / 2.0;
    const double cy = height / 2.0;

    // World point to rock frame: rotate back by the step's angle.
    auto density = [&](Vec3 p) {
        const double len = Length(p);
        if (len < 1e-9) return -1.0;
        const Vec3 local = Rotate(p * (1.0 / len), axis, -angle);
        return len - SurfaceRadius(local);
    };

    Image image(width, height);
    Mask solid(width, height);
    std::vector<double> brightness(size_t(width * height), 0.0);
    const int n = 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            double sum = 0.0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const double px = x + (sx + 0.5) / n - cx;
                    const double py = y + (sy + 0.5) / n - cy;
                    // March from the viewer into the picture to the first surface.
                    double z = 12.0;
                    while (z > -12.0 && density({px, py, z}) > 0.0) z -= 0.25;
                    if (z <= -12.0) continue;
                    double outside = z + 0.25;
                    double inside = z;
                    for (int i = 0; i < 12; ++i) {
                        const double mid = (outside + inside) / 2.0;
                        (density({px, py, mid}) > 0.0 ? outside : inside) = mid;
                    }
                    const Vec3 p = {px, py, inside};
                    const double e = 0.05;
                    const Vec3 normal =
                        Normalised({density(p + Vec3{e, 0, 0}) - density(p + Vec3{-e, 0, 0}),
                                    density(p + Vec3{0, e, 0}) - density(p + Vec3{0, -e, 0}),
                                    density(p + Vec3{0, 0, e}) - density(p + Vec3{0, 0, -e})});
                    double lit = Dot(normal, light);
                    if (lit < 0.0) lit = 0.0;
                    // Mottled stone colour, fixed to the rock so it turns with it.
                    const Vec3 local = Rotate(p, axis, -angle);
                    const double mottle =
                        ValueNoise3(local.x * 0.45, local.y * 0.45, local.z * 0.45, 77);
                    sum += 0.12 + 0.85 * lit + 0.22 * (mottle - 0.5);
                    ++hits;
                }
            }
            if (hits * 2 >= n * n) {
                solid.Set(x, y, true);
                brightness[size_t(y * width + x)] = sum / hits;
            }
        }
    }
    const Mask rim = solid.Rim();
    Fill(image, solid, [&](int x, int y) {
        double t = brightness[size_t(y * width + x)];
        // A darker edge reads as an outline on the shadow side.
        if (rim.Get(x, y) && (x - cx) + (y - cy) > 0.0) t -= 0.3;
        return Shade(kRock, t, x, y, 0.7);
    });
    return image;
}

}  // namespace assetgen
