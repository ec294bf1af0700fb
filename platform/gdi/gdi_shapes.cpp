// gdi_shapes: pixels, lines, rectangles and fills of device contexts, with the
// raster operations; common to every backend.
//
// Every shape is cut to its surface before a pixel is touched, so shapes far
// outside it cost no more than the part that shows. Lines are worked out per
// pixel from their end points in whole numbers: along the longer axis every
// pixel from the start up to, not including, the end; across it the nearest
// pixel to the exact line, a tie going to the smaller coordinate. So a line
// lights the same pixels whichever way it is drawn (but for its end points).
// Depends on: gdi_internal.h (contexts, objects, colours), display_internal.h
// (surface records, FillBlock).
#include <algorithm>  // std::max, std::min, std::swap
#include <cstdlib>    // std::llabs

#include "platform/display/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace platform {

namespace {

uint32_t ReadPixel(const uint8_t* at, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value |= uint32_t{at[i]} << (8 * i);
    return value;
}

void WritePixel(uint8_t* at, int32_t bytes, uint32_t value) {
    for (int32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The raster operation's number less one is its table: bit (P << 1 | D) says
// what a bit of the result is for a pen bit P and a destination bit D. Only
// the format's colour bits are combined; others keep what was there.
uint32_t Combine(int32_t rop, uint32_t pen, uint32_t there, uint32_t colourBits) {
    uint32_t table = static_cast<uint32_t>(rop - 1);
    uint32_t result = 0;
    if (table & 1) result |= ~pen & ~there;
    if (table & 2) result |= ~pen & there;
    if (table & 4) result |= pen & ~there;
    if (table & 8) result |= pen & there;
    return (result & colourBits) | (there & ~colourBits);
}

// num / den (den > 0) to the nearest whole number, a half going down.
int64_t RoundHalfDown(__int128 num, __int128 den) {
    __int128 a = 2 * num - den, b = 2 * den;  // ceil(a / b)
    __int128 quotient = a / b;
    if (a % b != 0 && a > 0) ++quotient;
    return static_cast<int64_t>(quotient);
}

// The line from (x0, y0) towards (x1, y1), the end left out. The loop runs
// along the axis the line is longer on (y when alongY) and works out the
// other coordinate of each step.
void DrawLine(Surface* surface, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t value,
              int32_t rop) {
    int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    bool alongY = std::llabs(dy) > std::llabs(dx);
    int64_t start = alongY ? y0 : x0, cross = alongY ? x0 : y0;
    int64_t run = alongY ? dy : dx, rise = alongY ? dx : dy;
    int64_t step = run > 0 ? 1 : -1, length = run > 0 ? run : -run;
    int64_t limit = alongY ? surface->height : surface->width;
    int64_t crossLimit = alongY ? surface->width : surface->height;
    // The steps t in [0, length) whose coordinate start + t * step is inside.
    int64_t first = step > 0 ? -start : start - (limit - 1);
    int64_t last = step > 0 ? limit - 1 - start : start;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, length - 1);
    for (int64_t t = first; t <= last; ++t) {
        int64_t across = cross + RoundHalfDown(static_cast<__int128>(t) * rise, length);
        if (across < 0 || across >= crossLimit) continue;
        int64_t at = start + t * step;
        int32_t x = static_cast<int32_t>(alongY ? across : at);
        int32_t y = static_cast<int32_t>(alongY ? at : across);
        DrawPixel(surface, x, y, value, rop);
    }
}

// The block [left, right) x [top, bottom) set to `value`, cut to the surface.
void FillCut(Surface* surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t value) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, surface->width);
    bottom = std::min<int64_t>(bottom, surface->height);
    if (left >= right || top >= bottom) return;
    FillBlock(surface->pixels + static_cast<size_t>(top) * surface->pitch +
                  static_cast<size_t>(left) * surface->bytesPerPixel,
              surface->pitch, surface->bytesPerPixel, static_cast<int32_t>(right - left),
              static_cast<int32_t>(bottom - top), value);
}

// A column of pixels [top, bottom) at x.
void DrawColumn(Surface* surface, int64_t x, int64_t top, int64_t bottom, uint32_t value,
                int32_t rop) {
    if (x < 0 || x >= surface->width) return;
    if (rop == R2_COPYPEN) return FillCut(surface, x, top, x + 1, bottom, value);
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, surface->height);
    for (int64_t y = top; y < bottom; ++y)
        DrawPixel(surface, static_cast<int32_t>(x), static_cast<int32_t>(y), value, rop);
}

void DrawSpan64(Surface* surface, int64_t y, int64_t left, int64_t right, uint32_t value,
                int32_t rop) {
    if (y < 0 || y >= surface->height) return;
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, surface->width);
    if (left >= right) return;
    DrawSpan(surface, static_cast<int32_t>(y), static_cast<int32_t>(left),
             static_cast<int32_t>(right), value, rop);
}

}  // namespace

void DrawSpan(Surface* surface, int32_t y, int32_t left, int32_t right, uint32_t value,
              int32_t rop) {
    if (y < 0 || y >= surface->height) return;
    left = std::max(left, 0);
    right = std::min(right, surface->width);
    if (left >= right) return;
    int32_t bytes = surface->bytesPerPixel;
    uint8_t* at = surface->pixels + static_cast<size_t>(y) * surface->pitch +
                  static_cast<size_t>(left) * bytes;
    if (rop == R2_COPYPEN) {
        FillBlock(at, surface->pitch, bytes, right - left, 1, value);
        return;
    }
    uint32_t colourBits = ColourBits(surface->format);
    for (int32_t x = left; x < right; ++x, at += bytes)
        WritePixel(at, bytes, Combine(rop, value, ReadPixel(at, bytes), colourBits));
}

bool SetPixelV(DeviceContext* context, int32_t x, int32_t y, ColourRef colour) {
    Surface* surface = DrawingSurface(context);
    if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return false;
    DrawPixel(surface, x, y, PixelOf(surface->format, colour), R2_COPYPEN);
    return true;
}

bool LineTo(DeviceContext* context, int32_t x, int32_t y) {
    if (!IsLiveContext(context)) return false;
    Point from = context->position;
    context->position = Point{x, y};
    Surface* surface = DrawingSurface(context);
    if (!surface) return false;
    const GdiRecord* pen = RecordOf(context->pen);
    if (pen)
        DrawLine(surface, from.x, from.y, x, y, PixelOf(surface->format, pen->colour),
                 context->rop);
    return true;
}

bool Rectangle(DeviceContext* context, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Surface* surface = DrawingSurface(context);
    if (!surface) return false;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return true;
    int64_t l = left, t = top, r = right, b = bottom;
    int32_t rop = context->rop;
    const GdiRecord* pen = RecordOf(context->pen);
    const GdiRecord* brush = RecordOf(context->brush);
    // A box whose border and inside are the same colour, copied (as filled
    // boxes mostly are): one block.
    if (pen && brush && brush->kind == ObjectKind::SolidBrush && pen->colour == brush->colour &&
        rop == R2_COPYPEN) {
        FillCut(surface, l, t, r, b, PixelOf(surface->format, pen->colour));
        return true;
    }
    // Each pixel once: the top row, the bottom row, then the sides between.
    if (pen) {
        uint32_t value = PixelOf(surface->format, pen->colour);
        DrawSpan64(surface, t, l, r, value, rop);
        if (b - 1 > t) DrawSpan64(surface, b - 1, l, r, value, rop);
        DrawColumn(surface, l, t + 1, b - 1, value, rop);
        if (r - 1 > l) DrawColumn(surface, r - 1, t + 1, b - 1, value, rop);
    }
    if (brush && brush->kind == ObjectKind::SolidBrush) {
        uint32_t value = PixelOf(surface->format, brush->colour);
        if (rop == R2_COPYPEN) {
            FillCut(surface, l + 1, t + 1, r - 1, b - 1, value);
            return true;
        }
        int64_t first = std::max<int64_t>(t + 1, 0),
                end = std::min<int64_t>(b - 1, surface->height);
        for (int64_t y = first; y < end; ++y) DrawSpan64(surface, y, l + 1, r - 1, value, rop);
    }
    return true;
}

int32_t FillRect(DeviceContext* context, const Rect* rect, GdiObject brush) {
    const GdiRecord* record = RecordOf(brush);
    Surface* surface = DrawingSurface(context);
    if (!surface || !rect || !record || record->kind == ObjectKind::Pen) return 0;
    if (record->kind == ObjectKind::NullBrush) return 1;
    FillCut(surface, rect->left, rect->top, rect->right, rect->bottom,
            PixelOf(surface->format, record->colour));
    return 1;
}

}  // namespace platform
