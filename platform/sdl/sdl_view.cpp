/*
 * Maps coordinates between a view and the picture scaled into it. Letterbox centres the picture at
 * its own aspect ratio. The resulting ViewPlace, held in a View together with the picture's size,
 * drives every conversion: view points to clamped picture pixels, picture pixels and edges back to
 * the view, and mouse motion whose leftover a MotionScaler carries between calls. Products are
 * taken in 64 bits so that two 32-bit values multiplied do not overflow.
 */
#include "platform/sdl/sdl_view.h"

namespace platform::sdl {

namespace {

// A view coordinate on an axis in the picture's: the pixel under it, kept
// within the picture.
int32_t ToPicture(int32_t at, int32_t start, int32_t shown, int32_t size) {
    if (shown <= 0 || size <= 0) return 0;
    int64_t offset = int64_t{at} - start;
    if (offset < 0) return 0;
    // Example: a place starting at x 100, 1280 wide, showing a 640-wide picture. View x 103 gives
    // 3 * 640 / 1280 = 1. Points before the place give 0, and points past it give size - 1.
    int64_t pixel = offset * size / shown;
    return pixel >= size ? size - 1 : static_cast<int32_t>(pixel);
}

// A picture coordinate's pixel middle on the view's axis.
int32_t ToView(int32_t at, int32_t start, int32_t shown, int32_t size) {
    if (size <= 0) return start;
    // Example: picture x 1, with 640 shown over 1280, gives 3 * 1280 / 1280, which puts it at
    // start + 3, the middle of its two view pixels.
    return static_cast<int32_t>(start + (2 * int64_t{at} + 1) * shown / (2 * int64_t{size}));
}

// An edge of the picture on the view's axis.
int32_t EdgeToView(int32_t at, int32_t start, int32_t shown, int32_t size) {
    if (size <= 0) return start;
    // Example: picture x 640, with 640 shown over 1280, lands on start + 1280, the end of the
    // place.
    return static_cast<int32_t>(start + int64_t{at} * shown / size);
}

// Example: with 1280 shown for 640, each 1-pixel move adds 640. The first move returns 0 and keeps
// 640; the second returns 1 and keeps 0.
int32_t ScaleAxis(int64_t* remainder, int32_t delta, int32_t shown, int32_t size) {
    if (shown <= 0) return 0;
    int64_t total = *remainder + int64_t{delta} * size;
    int64_t moved = total / shown;  // towards zero: the rest keeps its sign
    *remainder = total - moved * shown;
    return static_cast<int32_t>(moved);
}

}  // namespace

ViewPlace Letterbox(int32_t viewWidth, int32_t viewHeight, int32_t width, int32_t height) {
    if (viewWidth <= 0 || viewHeight <= 0 || width <= 0 || height <= 0) {
        return ViewPlace{0, 0, 0, 0};
    }
    // Example: a 1920 x 1200 view with a 640 x 480 picture gives 921600 > 768000. The bars then go
    // left and right, with width 1600 and x 160.
    if (int64_t{viewWidth} * height <= int64_t{viewHeight} * width) {
        auto h = static_cast<int32_t>(int64_t{height} * viewWidth / width);
        return ViewPlace{0, (viewHeight - h) / 2, viewWidth, h};
    }
    auto w = static_cast<int32_t>(int64_t{width} * viewHeight / height);
    return ViewPlace{(viewWidth - w) / 2, 0, w, viewHeight};
}

View OneToOne(int32_t width, int32_t height) {
    return View{width, height, ViewPlace{0, 0, width, height}};
}

Point ViewToPicture(const View& view, Point point) {
    return Point{ToPicture(point.x, view.place.x, view.place.width, view.width),
                 ToPicture(point.y, view.place.y, view.place.height, view.height)};
}

Point PictureToView(const View& view, Point point) {
    return Point{ToView(point.x, view.place.x, view.place.width, view.width),
                 ToView(point.y, view.place.y, view.place.height, view.height)};
}

Rect PictureRectToView(const View& view, const Rect& rect) {
    const ViewPlace& place = view.place;
    return Rect{EdgeToView(rect.left, place.x, place.width, view.width),
                EdgeToView(rect.top, place.y, place.height, view.height),
                EdgeToView(rect.right, place.x, place.width, view.width),
                EdgeToView(rect.bottom, place.y, place.height, view.height)};
}

int32_t ScaleForDensity(float horizontalDpi, float verticalDpi, int32_t usableWidth,
                        int32_t usableHeight, int32_t width, int32_t height) {
    // A 4K display of 27 inches (163 dots an inch) stays at one; a laptop's
    // of 14 (at least 200) does not.
    constexpr float kHighDpi = 1.75f * 96.0f;
    if (horizontalDpi < kHighDpi || verticalDpi < kHighDpi) return 1;
    if (int64_t{width} * 2 > usableWidth || int64_t{height} * 2 > usableHeight) return 1;
    return 2;
}

Point ScaleMotion(MotionScaler* scaler, const View& view, int32_t dx, int32_t dy) {
    return Point{ScaleAxis(&scaler->remainderX, dx, view.place.width, view.width),
                 ScaleAxis(&scaler->remainderY, dy, view.place.height, view.height)};
}

}  // namespace platform::sdl
