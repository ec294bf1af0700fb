// gdi_text: text in the built-in font and its extent; common to every
// backend.
//
// A text is a row of glyph cells, each as wide as its glyph's advance and the
// line high, with the given point as the top-left corner of the first. Glyph
// pixels are written in the text colour without the raster operation, so
// colours land exactly. Depends on: gdi_internal.h (contexts, colours, spans),
// font.h (the glyphs).
#include <algorithm>  // std::max
#include <cstddef>    // ptrdiff_t
#include <cstdint>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/system/clamp.h"  // ClampTo32

namespace platform {

namespace {

int64_t WidthOf(const char* text, int32_t length) {
    int64_t width = 0;
    for (int32_t i = 0; i < length; ++i)
        width += GlyphOf(static_cast<unsigned char>(text[i])).advance;
    return width;
}

void DrawGlyph(Surface* surface, const FontGlyph& glyph, int64_t left, int64_t top,
               uint32_t value) {
    if (left >= surface->width || left + glyph.advance <= 0) return;
    for (int32_t row = 0; row < kFontHeight; ++row) {
        int64_t y = top + row;
        if (y < 0 || y >= surface->height) continue;
        const char* ink = glyph.rows + static_cast<ptrdiff_t>(row) * glyph.advance;
        // Runs of ink become spans.
        for (int32_t x = 0; x < glyph.advance;) {
            if (ink[x] != '#') {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end < glyph.advance && ink[end] == '#') ++end;
            int64_t from = left + x, to = left + end;
            if (to > 0 && from < surface->width)
                DrawSpan(surface, static_cast<int32_t>(y), ClampTo32(from), ClampTo32(to), value,
                         R2_COPYPEN);
            x = end;
        }
    }
}

}  // namespace

bool TextOut(DeviceContext* context, int32_t x, int32_t y, const char* text, int32_t length) {
    if (!text || length < 0) return false;
    Surface* surface = DrawingSurface(context);
    if (!surface) return false;
    bool atPosition = (context->textAlign & TA_UPDATECP) != 0;
    int64_t left = atPosition ? context->position.x : x;
    int64_t top = atPosition ? context->position.y : y;
    int64_t width = WidthOf(text, length);
    if (atPosition) context->position.x = ClampTo32(left + width);
    if (context->backgroundMode == OPAQUE && width > 0) {
        uint32_t background = PixelOf(surface->format, context->backgroundColour);
        for (int64_t row = std::max<int64_t>(top, 0); row < top + kFontHeight; ++row) {
            if (row >= surface->height) break;
            if (left + width > 0 && left < surface->width)
                DrawSpan(surface, static_cast<int32_t>(row), ClampTo32(left),
                         ClampTo32(left + width), background, R2_COPYPEN);
        }
    }
    uint32_t ink = PixelOf(surface->format, context->textColour);
    for (int32_t i = 0; i < length && left < surface->width; ++i) {
        const FontGlyph& glyph = GlyphOf(static_cast<unsigned char>(text[i]));
        DrawGlyph(surface, glyph, left, top, ink);
        left += glyph.advance;
    }
    return true;
}

bool GetTextExtentPoint32(DeviceContext* context, const char* text, int32_t length, Size* size) {
    if (!IsLiveContext(context) || !text || length < 0 || !size) return false;
    size->cx = ClampTo32(WidthOf(text, length));
    size->cy = kFontHeight;
    return true;
}

}  // namespace platform
