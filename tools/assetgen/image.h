// Pictures in memory and the small toolbox the artwork is drawn with.
//
// An Image is plain 8-bit RGB; black (0, 0, 0) is the background, which the
// game treats as transparent. A Mask marks which pixels a shape covers, so that
// shapes can be shaded, outlined and combined before they are painted.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Linear blend of two colours, t in [0, 1].
Rgb Mix(Rgb a, Rgb b, double t);

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width * height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb Get(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : Rgb{}; }
    void Set(int x, int y, Rgb c) {
        if (Contains(x, y)) pixels_[Index(x, y)] = c;
    }
    // Copies every non-black pixel of src with its top-left corner at (x, y).
    void Paste(const Image& src, int x, int y);
    Image Scaled(int factor) const;

  private:
    size_t Index(int x, int y) const { return size_t(y * width_ + x); }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

class Mask {
  public:
    Mask(int width, int height) : width_(width), height_(height), bits_(size_t(width * height)) {}

    // Covers each pixel where at least half of n x n samples satisfy inside().
    static Mask FromShape(int width, int height, const std::function<bool(double, double)>& inside,
                          int n = 4);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[size_t(y * width_ + x)];
    }
    void Set(int x, int y, bool on) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[size_t(y * width_ + x)] = on;
    }
    void Add(const Mask& other);
    void Subtract(const Mask& other);
    // The pixels just outside the mask that touch it (with diagonals if asked).
    Mask Border(bool diagonals) const;
    // The mask's own pixels that touch an uncovered pixel.
    Mask Rim() const;

  private:
    int width_;
    int height_;
    std::vector<uint8_t> bits_;
};

// Even-odd rule at (x, y) for any simple polygon.
bool InsidePolygon(const std::vector<Vec2>& polygon, double x, double y);

// Picks a colour of a dark-to-light ramp for a brightness t in [0, 1], with a
// 4x4 ordered dither between neighbouring steps; strength 0 gives plain bands.
Rgb Shade(const std::vector<Rgb>& ramp, double t, int x, int y, double strength = 1.0);

// Paints every pixel of the mask with colour(x, y).
void Fill(Image& image, const Mask& mask, const std::function<Rgb(int, int)>& colour);
void Fill(Image& image, const Mask& mask, Rgb colour);

}  // namespace assetgen
