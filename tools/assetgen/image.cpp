// Drawing helpers: masks from shapes, outlines, ramps with ordered dithering.
#include "image.h"

#include <cmath>  // std::floor

#include "detmath.h"

namespace assetgen {

Rgb Mix(Rgb a, Rgb b, double t) {
    t = Clamp01(t);
    auto channel = [t](uint8_t x, uint8_t y) {
        return uint8_t(std::floor(double(x) + (double(y) - double(x)) * t + 0.5));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

void Image::Paste(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy) {
        for (int sx = 0; sx < src.Width(); ++sx) {
            const Rgb c = src.Get(sx, sy);
            // Black pixels are skipped, so they act as transparent. Set drops anything that lands
            // outside this image, so a paste may hang over the edges.
            if (!c.IsBlack()) Set(x + sx, y + sy, c);
        }
    }
}

Image Image::Scaled(int factor) const {
    // Nearest-neighbour enlargement: every source pixel becomes a factor x factor block.
    Image out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) out.Set(x, y, Get(x / factor, y / factor));
    }
    return out;
}

Mask Mask::FromShape(int width, int height, const std::function<bool(double, double)>& inside,
                     int n) {
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of an n x n sub-grid of the pixel.
                    if (inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n)) ++hits;
                }
            }
            // A tie counts as covered: with n = 4, 8 hits of 16 are enough.
            mask.Set(x, y, hits * 2 >= n * n);
        }
    }
    return mask;
}

void Mask::Add(const Mask& other) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (other.Get(x, y)) Set(x, y, true);
        }
    }
}

void Mask::Subtract(const Mask& other) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (other.Get(x, y)) Set(x, y, false);
        }
    }
}

Mask Mask::Border(bool diagonals) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Get(x, y)) continue;
            // Get reads false outside the mask, so the border never extends past the mask's own
            // bounds.
            bool touches = Get(x - 1, y) || Get(x + 1, y) || Get(x, y - 1) || Get(x, y + 1);
            if (diagonals) {
                touches = touches || Get(x - 1, y - 1) || Get(x + 1, y - 1) || Get(x - 1, y + 1) ||
                          Get(x + 1, y + 1);
            }
            out.Set(x, y, touches);
        }
    }
    return out;
}

Mask Mask::Rim() const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!Get(x, y)) continue;
            // Pixels on the mask's edge always count as rim, because their outside neighbour reads
            // as uncovered.
            out.Set(x, y, !Get(x - 1, y) || !Get(x + 1, y) || !Get(x, y - 1) || !Get(x, y + 1));
        }
    }
    return out;
}

bool InsidePolygon(const std::vector<Vec2>& polygon, double x, double y) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[j];
        // This test skips horizontal edges, so the division below never divides by zero. j
        // starting at n - 1 includes the closing edge.
        if ((a.y > y) != (b.y > y)) {
            const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossX) inside = !inside;
        }
    }
    return inside;
}

Rgb Shade(const std::vector<Rgb>& ramp, double t, int x, int y, double strength) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double position = Clamp01(t) * double(ramp.size() - 1);
    // With strength 1 the threshold runs from 0.03125 to 0.96875 across the 4x4 cell. For example,
    // a 5-step ramp at t = 0.6 gives position 2.4, which rounds up only where the threshold is at
    // most 0.4.
    const double threshold = 0.5 + ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * strength;
    int index = int(std::floor(position));
    if (position - index >= threshold) ++index;
    // A strength above 1 can push the threshold to zero or below, which would step past the last
    // colour; this clamp catches that.
    if (index > int(ramp.size()) - 1) index = int(ramp.size()) - 1;
    return ramp[size_t(index)];
}

void Fill(Image& image, const Mask& mask, const std::function<Rgb(int, int)>& colour) {
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            // Only covered pixels are painted. The loop spans the mask's size, and Set ignores
            // anything beyond the image.
            if (mask.Get(x, y)) image.Set(x, y, colour(x, y));
        }
    }
}

void Fill(Image& image, const Mask& mask, Rgb colour) {
    Fill(image, mask, [colour](int, int) { return colour; });
}

}  // namespace assetgen
