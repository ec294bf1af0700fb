// The title logo: the game's name in chrome block letters, held between two
// golden feathered wings.
#include <cmath>

#include "art.h"
#include "detmath.h"

namespace assetgen {

namespace {

const int kWidth = 185;
const int kHeight = 28;
const int kLetterTop = 4;
const int kLetterHeight = 20;

// A box with its four corners cut at 45 degrees: top-left, top-right,
// bottom-right, bottom-left.
std::vector<Vec2> CutBox(double x0, double y0, double x1, double y1, double tl, double tr,
                         double br, double bl) {
    return {{x0 + tl, y0}, {x1 - tr, y0}, {x1, y0 + tr}, {x1, y1 - br},
            {x1 - br, y1}, {x0 + bl, y1}, {x0, y1 - bl}, {x0, y0 + tl}};
}

std::vector<Vec2> Box(double x0, double y0, double x1, double y1) {
    return CutBox(x0, y0, x1, y1, 0, 0, 0, 0);
}

// A straight stroke of the given width from a to b, with square ends.
std::vector<Vec2> Stroke(Vec2 a, Vec2 b, double width) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / len * width / 2.0;
    const double ny = dx / len * width / 2.0;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

struct Letter {
    double width;
    std::vector<std::vector<Vec2>> add;
    std::vector<std::vector<Vec2>> cut;
};

// Block letters 20 high with 4-pixel strokes.
std::vector<Letter> Letters() {
    const double s = 4.0;
    const double h = kLetterHeight;
    Letter r{
        13,
        {CutBox(0, 0, 13, 12, 0, 4, 3, 0), Box(0, 0, s, h), Stroke({7.0, 10.5}, {12.6, 20.6}, 4.4)},
        {Box(s, s, 9, 8), Box(s, 12, 7.5, h)}};
    Letter o{13, {CutBox(0, 0, 13, h, 4, 4, 4, 4)}, {CutBox(s, s, 9, h - s, 1, 1, 1, 1)}};
    Letter c{12, {CutBox(0, 0, 12, h, 4, 4, 4, 4)}, {CutBox(s, s, 12, h - s, 1, 0, 0, 1)}};
    c.add.push_back(Box(8, 0, 12, 6.5));
    c.add.push_back(Box(8, h - 6.5, 12, h));
    Letter k{13,
             {Box(0, 0, s, h), Stroke({2.0, 12.5}, {12.2, 1.0}, 4.6),
              Stroke({6.5, 9.0}, {12.6, 19.4}, 4.4)},
             {}};
    Letter hh{13, {Box(0, 0, s, h), Box(9, 0, 13, h), Box(s, 8, 9, 12)}, {}};
    Letter a{
        13, {CutBox(0, 0, 13, h, 5, 5, 0, 0)}, {CutBox(s, s, 9, 8, 1, 1, 0, 0), Box(s, 12, 9, h)}};
    Letter i{4, {Box(0, 0, s, h)}, {}};
    Letter l{11, {Box(0, 0, s, h), Box(0, 16, 11, h)}, {}};
    return {r, o, c, k, hh, a, i, l};
}

const std::vector<Rgb> kGold = {{70, 36, 10},   {118, 66, 18},   {170, 112, 32},
                                {214, 160, 58}, {244, 204, 104}, {255, 238, 178}};

// One wing, reaching to the right from x = 0; the left wing is its mirror.
// Five long feathers are stacked like shingles, the longest on top, each
// sweeping up to a pointed tip.
Image DrawWing(int w) {
    Image wing(w, kHeight);
    const Rgb outline = {48, 24, 8};
    const int feathers = 5;
    for (int k = feathers - 1; k >= 0; --k) {
        const double rootY = 6.0 + 4.3 * k;
        const double length = w - 1.5 - 5.5 * k;
        const double rise = 3.5 + 0.6 * k;
        const double halfHeight = 2.6;
        auto centre = [&](double x) {
            const double u = x / length;
            return rootY - rise * u * u;
        };
        auto halfAt = [&](double x) {
            const double u = x / length;
            // Full width for most of the length, then a point.
            return u < 0.62 ? halfHeight : halfHeight * (1.0 - u) / 0.38;
        };
        const Mask feather = Mask::FromShape(w, kHeight, [&](double x, double y) {
            return x >= 0.0 && x <= length && std::abs(y - centre(x)) <= halfAt(x);
        });
        Fill(wing, feather.Border(false), outline);
        Fill(wing, feather, [&](int x, int y) {
            const double cx = x + 0.5;
            // -1 on the feather's upper edge, +1 on its lower edge.
            const double across = (y + 0.5 - centre(cx)) / halfAt(cx);
            const double along = cx / length;
            return Shade(kGold, 0.78 - 0.42 * across - 0.25 * along + 0.08 * k, x, y);
        });
        // The quill: a bright line along the upper side.
        for (int x = 1; x < int(length * 0.7); ++x) {
            const int y = int(std::floor(centre(x + 0.5) - 0.6));
            if (feather.Get(x, y)) wing.Set(x, y, kGold.back());
        }
    }
    return wing;
}

Rgb Chrome(int x, int y, const Mask& letters) {
    // Sky above the horizon, a dark horizon line, warm ground below.
    static const std::vector<Rgb> sky = {
        {96, 120, 180}, {140, 166, 216}, {186, 206, 240}, {228, 238, 255}};
    static const std::vector<Rgb> ground = {
        {70, 50, 46}, {128, 94, 72}, {184, 144, 104}, {230, 196, 150}};
    const double v = (y + 0.5 - kLetterTop) / kLetterHeight;
    Rgb c;
    if (v < 0.52) {
        c = Shade(sky, 1.0 - v / 0.52, x, y);
    } else if (v < 0.6) {
        c = Rgb{40, 44, 78};
    } else {
        c = Shade(ground, (v - 0.6) / 0.4 * 1.1, x, y);
    }
    // Bevel: light on edges that face up or left, shade on the others.
    if (!letters.Get(x, y - 1) || !letters.Get(x - 1, y)) c = Mix(c, Rgb{255, 255, 255}, 0.6);
    if (!letters.Get(x, y + 1) || !letters.Get(x + 1, y)) c = Mix(c, Rgb{24, 28, 60}, 0.45);
    return c;
}

}  // namespace

Image DrawLogo() {
    Image image(kWidth, kHeight);
    const std::vector<Letter> letters = Letters();
    const double spacing = 3.0;
    double total = -spacing;
    for (const Letter& l : letters) total += l.width + spacing;
    double x = std::floor((kWidth - total) / 2.0);
    Mask text(kWidth, kHeight);
    for (const Letter& l : letters) {
        const double left = x;
        Mask glyph = Mask::FromShape(kWidth, kHeight, [&](double px, double py) {
            const double lx = px - left;
            const double ly = py - kLetterTop;
            if (lx < 0 || lx > l.width || ly < 0 || ly > kLetterHeight) return false;
            bool in = false;
            for (const auto& p : l.add) in = in || InsidePolygon(p, lx, ly);
            for (const auto& p : l.cut) in = in && !InsidePolygon(p, lx, ly);
            return in;
        });
        text.Add(glyph);
        x += l.width + spacing;
    }
    const int wingWidth = 34;
    const Image right = DrawWing(wingWidth);
    Image left(wingWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int wx = 0; wx < wingWidth; ++wx) left.Set(wingWidth - 1 - wx, y, right.Get(wx, y));
    }
    image.Paste(left, 0, 0);
    image.Paste(right, kWidth - wingWidth, 0);

    // A dark outline, one pixel thicker below, so the letters stand off the wings.
    Mask shadow(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int px = 0; px < kWidth; ++px) {
            if (text.Get(px, y - 1) || text.Get(px - 1, y - 1)) shadow.Set(px, y, true);
        }
    }
    shadow.Add(text.Border(true));
    shadow.Subtract(text);
    Fill(image, shadow, Rgb{18, 20, 44});
    Fill(image, text, [&](int px, int py) { return Chrome(px, py, text); });
    return image;
}

}  // namespace assetgen
