// font: the built-in bitmap font of the drawing service.
//
// One proportional font, one bit a pixel, for printable ASCII (32 to 126).
// Every glyph is a cell as wide as its advance and kFontHeight rows high,
// the top of the cell being the top of the line; its rows are characters,
// '#' for ink and '.' for none, so the data reads as a picture. Bytes
// without a glyph are drawn as kFontMissing. The glyphs are in
// font_data.cpp, made by tools/fontgen. Depends on nothing.
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t kFontHeight = 16;
constexpr int32_t kFontFirst = 32;
constexpr int32_t kFontLast = 126;

struct FontGlyph {
    int32_t advance;   // pixels to the next glyph
    const char* rows;  // kFontHeight rows of `advance` characters, top row first
};

extern const FontGlyph kFontGlyphs[kFontLast - kFontFirst + 1];
extern const FontGlyph kFontMissing;

// The glyph that draws the byte.
inline const FontGlyph& GlyphOf(unsigned char byte) {
    return byte >= kFontFirst && byte <= kFontLast ? kFontGlyphs[byte - kFontFirst] : kFontMissing;
}

}  // namespace platform
