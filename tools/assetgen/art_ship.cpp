// The player's jet: a side view built from a few polygons, shaded from above
// with a steel ramp, a glass canopy and an afterburner flame, all outlined.
#include <cmath>

#include "art.h"
#include "detmath.h"

namespace assetgen {

namespace {

const std::vector<Rgb> kHull = {{34, 42, 70},    {58, 70, 100},   {88, 102, 132}, {124, 138, 164},
                                {164, 176, 198}, {206, 214, 228}, {240, 244, 250}};
const std::vector<Rgb> kGlass = {{20, 60, 110}, {30, 110, 170}, {80, 180, 230}, {200, 244, 255}};
const std::vector<Rgb> kFlame = {{200, 48, 16}, {244, 120, 24}, {255, 200, 64}, {255, 250, 210}};
const Rgb kOutline = {22, 24, 46};
const Rgb kStripe = {210, 40, 36};
const Rgb kStripeLight = {250, 110, 80};

// Top and bottom edge of the fuselage at x (pixel units): a slim body with an
// engine at the back and a long, pointed nose.
double BodyTop(double x) {
    if (x < 7.0) return 9.6;
    if (x < 17.0) return 9.6 - 0.06 * (x - 7.0);
    const double u = (x - 17.0) / 11.8;
    return 9.0 + 2.7 * u * u;
}

double BodyBottom(double x) {
    if (x < 7.0) return 13.8;
    if (x < 19.0) return 14.2;
    const double u = (x - 19.0) / 9.8;
    return 14.2 - 2.3 * u * u;
}

bool InBody(double x, double y) {
    return x >= 3.0 && x <= 28.8 && y >= BodyTop(x) && y <= BodyBottom(x);
}

}  // namespace

Image DrawShip() {
    const int w = 29;
    const int h = 21;
    Image image(w, h);

    const std::vector<Vec2> fin = {{2.8, 2.2}, {5.4, 2.2}, {11.8, 9.8}, {3.8, 9.8}};
    const std::vector<Vec2> wing = {{9.5, 13.6}, {19.8, 13.6}, {11.2, 18.8}, {7.6, 18.8}};
    const std::vector<Vec2> tailplane = {{2.2, 12.8}, {7.6, 12.8}, {4.4, 15.8}, {1.9, 15.8}};

    const Mask body = Mask::FromShape(w, h, InBody);
    const Mask finMask =
        Mask::FromShape(w, h, [&](double x, double y) { return InsidePolygon(fin, x, y); });
    const Mask wingMask =
        Mask::FromShape(w, h, [&](double x, double y) { return InsidePolygon(wing, x, y); });
    const Mask tailMask =
        Mask::FromShape(w, h, [&](double x, double y) { return InsidePolygon(tailplane, x, y); });
    const Mask canopy = Mask::FromShape(w, h, [](double x, double y) {
        const double dx = (x - 20.0) / 4.4;
        const double dy = (y - 9.6) / 2.4;
        return dx * dx + dy * dy <= 1.0 && y < 10.0;
    });
    const Mask flame = Mask::FromShape(w, h, [](double x, double y) {
        const double dx = (x - 2.4) / 2.6;
        const double dy = (y - 11.7) / 1.5;
        return dx * dx + dy * dy <= 1.0 && x < 3.2;
    });

    Mask solid = body;
    solid.Add(finMask);
    solid.Add(wingMask);
    solid.Add(tailMask);
    solid.Add(canopy);
    Fill(image, solid.Border(false), kOutline);

    // The wing and tailplane sit on the far side of the light, so darker.
    Fill(image, wingMask, [&](int x, int y) {
        return Shade(kHull, 0.6 - (y - 13.6) * 0.07 + (x - 9.0) * 0.012, x, y, 0.5);
    });
    Fill(image, tailMask,
         [&](int x, int y) { return Shade(kHull, 0.5 - (y - 12.8) * 0.07, x, y, 0.5); });
    Fill(image, finMask, [&](int x, int y) {
        return Shade(kHull, 0.78 - (x - 3.0) * 0.035 - (y - 2.0) * 0.02, x, y, 0.5);
    });
    Fill(image, body, [&](int x, int y) {
        const double top = BodyTop(x + 0.5);
        const double bottom = BodyBottom(x + 0.5);
        const double v = (y + 0.5 - top) / (bottom - top);  // 0 at the top edge
        // A cylinder lit from above: brightest a little below the top edge.
        const double light = 1.0 - 1.6 * (v - 0.2) * (v - 0.2) - 0.3 * v;
        return Shade(kHull, light, x, y, 0.5);
    });
    // Paint: a stripe down the body and on the fin.
    for (int x = 6; x <= 23; ++x) image.Set(x, 11, x % 5 == 4 ? kStripeLight : kStripe);
    for (int x = 3; x <= 5; ++x) {
        image.Set(x, 3, kStripeLight);
        image.Set(x, 4, kStripe);
    }
    // The air intake below the cockpit and the engine nozzle.
    for (int x = 13; x <= 16; ++x) image.Set(x, 13, Rgb{44, 50, 76});
    for (int y = 10; y <= 13; ++y) image.Set(3, y, Rgb{74, 74, 90});

    Fill(image, canopy, [&](int x, int y) {
        const double dx = (x + 0.5 - 20.0) / 4.4;
        const double dy = (y + 0.5 - 9.6) / 2.4;
        return Shade(kGlass, 0.95 - (dx + 1.0) * 0.22 - dy * 0.4, x, y, 0.5);
    });
    image.Set(18, 8, kGlass.back());
    image.Set(19, 8, kGlass.back());

    Fill(image, flame, [&](int x, int y) {
        const double dy = (y + 0.5 - 11.7) / 1.5;
        return Shade(kFlame, 1.05 - dy * dy - (2.8 - x) * 0.25, x, y, 0.6);
    });
    return image;
}

}  // namespace assetgen
