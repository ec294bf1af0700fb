// fontgen: makes the glyph data of the built-in font (platform/gdi/font_data.cpp)
// from an outline font, at development time.
//
// Each printable ASCII character (32 to 126) is rendered by FreeType in
// monochrome with the font's own hinting at a pixel size that gives lines of
// about 16 pixels, and written as rows of '#' (ink) and '.' so that the data
// can be read and touched up by hand. A glyph is a cell as wide as its
// advance and as high as the line; a glyph whose ink would stick out of its
// cell on the left is moved right (and its cell widened by as much), and a cell is widened to hold
// all of its ink. The line holds the tallest ascent and the deepest descent of these characters,
// with the rows left over to the line height put on top. With a second file name it also writes a
// PNG of every character, white on black and scaled 4x, to look at.
//
// Usage: fontgen FONT.ttf PIXEL_SIZE LINE_HEIGHT OUTPUT.cpp [PREVIEW.png]
// Depends on: FreeType (rendering), libpng (the preview).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 126;

struct Glyph {
    int advance = 0;
    std::vector<std::string> rows;  // line height rows of `advance` characters
};

bool WritePreview(const char* path, const std::vector<Glyph>& glyphs, int height) {
    constexpr int kScale = 4;
    constexpr int kPerLine = 32;
    int lines = (static_cast<int>(glyphs.size()) + kPerLine - 1) / kPerLine;
    int width = 0;
    for (int line = 0; line < lines; ++line) {
        int w = 0;
        for (int i = line * kPerLine; i < std::min<int>((line + 1) * kPerLine, glyphs.size()); ++i)
            w += glyphs[i].advance;
        width = std::max(width, w);
    }
    int pictureWidth = (width + 2) * kScale, pictureHeight = (lines * height + 2) * kScale;
    std::vector<unsigned char> pixels(static_cast<size_t>(pictureWidth) * pictureHeight * 3, 0);
    for (int line = 0; line < lines; ++line) {
        int x = 1;
        for (int i = line * kPerLine; i < std::min<int>((line + 1) * kPerLine, glyphs.size());
             ++i) {
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < glyphs[i].advance; ++c) {
                    bool ink = glyphs[i].rows[r][c] == '#';
                    // A faint cell border in every other glyph shows the advances.
                    unsigned char red = ink ? 255 : (i % 2 ? 40 : 0);
                    unsigned char rest = ink ? 255 : 0;
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx) {
                            size_t at =
                                (static_cast<size_t>((1 + line * height + r) * kScale + dy) *
                                     pictureWidth +
                                 (x + c) * kScale + dx) *
                                3;
                            pixels[at] = red;
                            pixels[at + 1] = rest;
                            pixels[at + 2] = rest;
                        }
                }
            x += glyphs[i].advance;
        }
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, pictureWidth, pictureHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pictureHeight; ++y)
        png_write_row(png, &pixels[static_cast<size_t>(y) * pictureWidth * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

std::string Describe(int code) {
    if (code == '\\') return "'\\\\'";
    if (code == '\'') return "'\\''";
    return std::string("'") + static_cast<char>(code) + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: fontgen FONT.ttf PIXEL_SIZE LINE_HEIGHT OUTPUT.cpp [PREVIEW.png]\n");
        return 2;
    }
    const char* fontPath = argv[1];
    int pixelSize = std::atoi(argv[2]);
    int height = std::atoi(argv[3]);
    const char* outputPath = argv[4];
    const char* previewPath = argc > 5 ? argv[5] : nullptr;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath, 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        std::fprintf(stderr, "fontgen: cannot open %s at %d pixels\n", fontPath, pixelSize);
        return 1;
    }
    // The full hinting of the font's own instructions: stems on whole pixels.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    FT_Set_Pixel_Sizes(face, 0, pixelSize);

    // First the line: the tallest ascent and deepest descent of the set.
    int ascent = 0, descent = 0;
    for (int code = kFirst; code <= kLast; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
            std::fprintf(stderr, "fontgen: no glyph for %d\n", code);
            return 1;
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->bitmap.rows == 0) continue;
        ascent = std::max(ascent, slot->bitmap_top);
        descent = std::max(descent, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
    }
    if (ascent + descent > height) {
        std::fprintf(stderr, "fontgen: ink needs %d rows, more than the line's %d\n",
                     ascent + descent, height);
        return 1;
    }
    ascent = height - descent;  // the spare rows go on top

    std::vector<Glyph> glyphs;
    for (int code = kFirst; code <= kLast; ++code) {
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        int moved = std::max(-slot->bitmap_left, 0);
        int left = slot->bitmap_left + moved;
        Glyph glyph;
        glyph.advance = std::max(advance + moved, left + static_cast<int>(bitmap.width));
        if (slot->bitmap_left < 0 || glyph.advance != advance)
            std::fprintf(stderr, "fontgen: %s moved or widened (left %d, width %u, advance %d)\n",
                         Describe(code).c_str(), slot->bitmap_left, bitmap.width, advance);
        glyph.rows.assign(height, std::string(glyph.advance, '.'));
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            int y = ascent - slot->bitmap_top + static_cast<int>(r);
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            for (unsigned c = 0; c < bitmap.width; ++c)
                if (row[c / 8] & (0x80 >> (c % 8))) glyph.rows[y][left + c] = '#';
        }
        glyphs.push_back(glyph);
    }

    // Bytes without a glyph: a hollow box from the top of the capitals to the
    // baseline, as wide as an 'n'.
    FT_Load_Char(face, 'H', FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    int capTop = ascent - face->glyph->bitmap_top;
    Glyph missing;
    missing.advance = glyphs['n' - kFirst].advance;
    missing.rows.assign(height, std::string(missing.advance, '.'));
    for (int y = capTop; y < ascent; ++y)
        for (int x = 1; x < missing.advance - 1; ++x)
            if (y == capTop || y == ascent - 1 || x == 1 || x == missing.advance - 2)
                missing.rows[y][x] = '#';

    FILE* out = std::fopen(outputPath, "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", outputPath);
        return 1;
    }
    std::string fontName = std::string(face->family_name) + " " + face->style_name;
    std::string baseName = fontPath;
    baseName = baseName.substr(baseName.find_last_of('/') + 1);
    std::fprintf(
        out,
        "// font_data: the glyphs of the built-in font, printable ASCII 32 to 126.\n"
        "//\n"
        "// Made by tools/fontgen from %s (%s) rendered\n"
        "// in monochrome at %d pixels, then checked by hand. Each glyph is a cell as\n"
        "// wide as its advance and as high as the line (%d rows, %d above the\n"
        "// baseline): '#' is ink.\n"
        "//\n"
        "// Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera\n"
        "// is a trademark of Bitstream, Inc. DejaVu changes are in public domain.\n"
        "// The licence is in tools/fontgen/LICENSE. This bitmap form is a modified\n"
        "// version and carries neither the name Bitstream nor the name Vera.\n"
        "//\n"
        "// clang-format off\n"
        "#include \"platform/gdi/font.h\"\n\n"
        "namespace platform {\n\n"
        "static_assert(kFontHeight == %d, \"the glyphs are made for this line height\");\n\n"
        "const FontGlyph kFontGlyphs[kFontLast - kFontFirst + 1] = {\n",
        fontName.c_str(), baseName.c_str(), pixelSize, height, ascent, height);
    auto emit = [&](const Glyph& glyph, const char* end) {
        for (int r = 0; r < height; ++r)
            std::fprintf(out, "     \"%s\"%s\n", glyph.rows[r].c_str(), r + 1 == height ? end : "");
    };
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        std::fprintf(out, "    {%d,  // %s\n", glyphs[i].advance, Describe(kFirst + i).c_str());
        emit(glyphs[i], "},");
    }
    std::fprintf(out, "};\n\nconst FontGlyph kFontMissing = {%d,\n", missing.advance);
    emit(missing, "};");
    std::fprintf(out, "\n}  // namespace platform\n");
    std::fclose(out);
    std::fprintf(stderr, "fontgen: %s, ascent %d, descent %d, line %d\n", fontName.c_str(), ascent,
                 descent, height);
    if (previewPath && !WritePreview(previewPath, glyphs, height)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", previewPath);
        return 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
