// The three pickups: an alarm clock, a skull and a stop sign.
#include <cmath>

#include "art.h"
#include "detmath.h"

namespace assetgen {

namespace {

const std::vector<Rgb> kBrass = {
    {90, 52, 16}, {146, 92, 24}, {202, 146, 40}, {240, 198, 84}, {255, 240, 170}};
const std::vector<Rgb> kFace = {{176, 170, 160}, {214, 210, 198}, {240, 238, 228}, {255, 255, 250}};
const std::vector<Rgb> kBone = {
    {104, 88, 72}, {150, 136, 112}, {196, 186, 160}, {230, 224, 204}, {252, 250, 240}};
const std::vector<Rgb> kSignRed = {{128, 12, 20}, {176, 24, 30}, {214, 40, 42}, {240, 78, 70}};

// True when (x, y) lies inside or on the ellipse centred at (cx, cy) with radii rx and ry, by
// scaling both offsets into units of the radii; neither radius may be zero.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

Image DrawClock() {
    const int w = 17;
    const int h = 15;
    Image image(w, h);
    const double cx = 8.5;
    const double cy = 8.9;
    const Mask body = Mask::FromShape(
        w, h, [&](double x, double y) { return InEllipse(x, y, cx, cy, 5.9, 5.9); });
    // Two bell domes on top, and a stem between them.
    const Mask bells = Mask::FromShape(w, h, [](double x, double y) {
        // The bell circles overlap the body, so clipping them at y < 3.9 keeps only the dome tops
        // that stick out above it.
        return (InEllipse(x, y, 3.4, 3.6, 2.5, 2.5) || InEllipse(x, y, 13.6, 3.6, 2.5, 2.5)) &&
               y < 3.9;
    });
    const Mask face = Mask::FromShape(
        w, h, [&](double x, double y) { return InEllipse(x, y, cx, cy, 4.2, 4.2); });
    Mask solid = body;
    solid.Add(bells);
    // One pixel bridges the gap between the bells, and it is set before Border so the outline
    // wraps it too.
    solid.Set(8, 2, true);
    // The outline goes down first; every later fill paints over it wherever they overlap.
    Fill(image, solid.Border(false), Rgb{52, 30, 14});
    auto brass = [&](int x, int y) {
        const double lx = (x + 0.5 - cx) / 5.9;
        const double ly = (y + 0.5 - cy) / 5.9;
        // lx and ly run from -1 to +1 across the body, so the value falls toward the lower right:
        // 0.6 at the centre, 0.6 + 0.42 + 0.5 = 1.52 at the top-left extreme.
        return Shade(kBrass, 0.6 - 0.42 * lx - 0.5 * ly, x, y, 0.6);
    };
    Fill(image, solid, brass);
    // Filled after the brass, the face covers the inner disc and leaves the ring between radius
    // 4.2 and 5.9 as the brass rim.
    Fill(image, face, [&](int x, int y) {
        const double lx = (x + 0.5 - cx) / 4.2;
        const double ly = (y + 0.5 - cy) / 4.2;
        // Lit from the top left, in the shadow of the rim at the top.
        return Shade(kFace, 0.95 + 0.25 * (lx + ly) - 0.3 * (lx * lx + ly * ly), x, y, 0.6);
    });
    // Hands at three o'clock: the clearest clock there is.
    const Rgb hand = {30, 30, 80};
    // One hand runs up from the centre (column 8, rows 6 to 8), the other right (row 8, columns 9
    // and 10); the red pivot at (8, 8) is set last and covers both.
    for (int y = 6; y <= 8; ++y) image.Set(8, y, hand);
    for (int x = 9; x <= 10; ++x) image.Set(x, 8, hand);
    image.Set(8, 8, Rgb{210, 30, 30});
    const Rgb tick = {120, 110, 130};
    // Tick marks at twelve, three, six and nine o'clock around the pivot at (8, 8).
    image.Set(8, 5, tick);
    image.Set(12, 8, tick);
    image.Set(8, 12, tick);
    image.Set(5, 8, tick);
    return image;
}

Image DrawSkull() {
    const int w = 18;
    const int h = 20;
    Image image(w, h);
    const double cx = 9.0;
    const Mask cranium = Mask::FromShape(
        w, h, [&](double x, double y) { return InEllipse(x, y, cx, 8.2, 7.6, 7.4); });
    const Mask jaw = Mask::FromShape(w, h, [](double x, double y) {
        // The jaw is a box from x 4.4 to 13.6 and y 12 to 18.8, with its two bottom corners (below
        // 17.6, outside 5.4 to 12.6) clipped to round it.
        return x >= 4.4 && x <= 13.6 && y >= 12.0 && y <= 18.8 &&
               !(y > 17.6 && (x < 5.4 || x > 12.6));
    });
    const Mask sockets = Mask::FromShape(w, h, [&](double x, double y) {
        return InEllipse(x, y, 5.9, 9.6, 2.3, 2.1) || InEllipse(x, y, 12.1, 9.6, 2.3, 2.1);
    });
    const Mask nose = Mask::FromShape(w, h, [](double x, double y) {
        return InsidePolygon({{9.0, 11.4}, {10.4, 14.0}, {7.6, 14.0}}, x, y);
    });
    Mask solid = cranium;
    solid.Add(jaw);
    // The outline is drawn before the bone fill, so the fill covers it wherever the two overlap.
    Fill(image, solid.Border(true), Rgb{44, 30, 30});
    Fill(image, solid, [&](int x, int y) {
        const double lx = (x + 0.5 - cx) / 7.6;
        const double ly = (y + 0.5 - 8.2) / 7.4;
        // 0.82 at the cranium's centre, darker toward the lower right and the edge; rows from 14
        // down lose another 0.15.
        double t = 0.82 - 0.35 * lx - 0.3 * ly - 0.25 * (lx * lx + ly * ly);
        if (y >= 14) t -= 0.15;
        return Shade(kBone, t, x, y);
    });
    const Rgb hollow = {52, 20, 36};
    // Sockets and nose are cut into the finished bone; the eye pixels that follow sit inside the
    // sockets, so they are set after this.
    Fill(image, sockets, hollow);
    Fill(image, nose, hollow);
    // Eyes glowing red deep in the sockets.
    image.Set(6, 10, Rgb{230, 40, 40});
    image.Set(12, 10, Rgb{230, 40, 40});
    image.Set(5, 9, Rgb{120, 24, 36});
    image.Set(11, 9, Rgb{120, 24, 36});
    // Teeth: a gap between the rows and the spaces between the teeth.
    for (int x = 5; x <= 12; ++x) image.Set(x, 16, hollow);
    for (int x = 6; x <= 12; x += 2) {
        image.Set(x, 15, Rgb{120, 104, 88});
        image.Set(x, 17, Rgb{120, 104, 88});
    }
    return image;
}

// A 20 by 14 octagon whose corners are cut 4 pixels along each side.
Image DrawStopSign() {
    const int w = 20;
    const int h = 14;
    Image image(w, h);
    const std::vector<Vec2> octagon = {{4.0, 0.0},   {16.0, 0.0}, {20.0, 4.0}, {20.0, 10.0},
                                       {16.0, 14.0}, {4.0, 14.0}, {0.0, 10.0}, {0.0, 4.0}};
    const Mask sign =
        Mask::FromShape(w, h, [&](double x, double y) { return InsidePolygon(octagon, x, y); });
    // A white border, as real signs have; on the black background it doubles
    // as the outline.
    const Mask border = sign.Rim();
    Mask face = sign;
    face.Subtract(border);
    Fill(image, border, [](int x, int y) {
        // The value drops 0.09 per row and 0.012 per column: 1.1 at (0, 0), and at (19, 13) 1.1 -
        // 1.17 - 0.228 = -0.298.
        return Shade({{150, 140, 146}, {206, 200, 204}, {250, 250, 250}},
                     1.1 - y * 0.09 - x * 0.012, x, y);
    });
    Fill(image, face, [](int x, int y) {
        return Shade(kSignRed, 1.05 - (y - 1) * 0.09 - (x - 1) * 0.015, x, y);
    });
    // STOP in three-by-five capitals, with a dark shadow to lift it off the red.
    const char* letters[] = {"###.###.###.###", "#....#..#.#.#.#", "###..#..#.#.###",
                             "..#..#..#.#.#..", "###..#..###.#.."};
    const int left = 2;
    const int top = 4;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 15; ++x) {
            if (letters[y][x] != '#') continue;
            // The shadow sits one pixel right and down and is kept inside the face so it never
            // covers the border; the white pass follows, so the letters overwrite any shadow under
            // them.
            if (face.Get(left + x + 1, top + y + 1))
                image.Set(left + x + 1, top + y + 1, Rgb{110, 10, 20});
        }
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 15; ++x) {
            if (letters[y][x] == '#') image.Set(left + x, top + y, Rgb{255, 255, 255});
        }
    }
    return image;
}

}  // namespace assetgen
