// message_box_picture: where a message box's text and buttons lie, and the
// picture of the box; common to every backend.
//
// The text is wrapped greedily, line by line, to the widest line that looks
// well on the desktop. The picture is 32-bit pixels drawn here directly: a
// box needs only filled rectangles and text, and no display device. Depends
// on: message_box.h, font.h (the glyphs).
#include <algorithm>  // std::max, std::min, std::clamp
#include <cstddef>    // ptrdiff_t
#include <cstring>    // std::strlen

#include "platform/gdi/font.h"
#include "platform/windows/message_box.h"

namespace platform {

namespace {

// The colours, 0x00RRGGBB.
constexpr uint32_t kPaper = 0xFFFFFF;      // behind the text
constexpr uint32_t kInk = 0x000000;        // text and labels
constexpr uint32_t kStrip = 0xF0F0F0;      // behind the buttons
constexpr uint32_t kStripEdge = 0xDFDFDF;  // the strip's top row
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kFocusEdge = 0x0078D7;  // two pixels round the focused button
constexpr uint32_t kPressedFace = 0xCCE4F7;
constexpr uint32_t kPressedEdge = 0x005499;

// Room beside the title in the desktop's title bar for its own buttons.
constexpr int32_t kTitleBarRoom = 96;
constexpr int32_t kLabelPadding = 16;  // each side of a button's label
constexpr int32_t kFocusInset = 4;     // of the dotted focus rectangle

bool IsSpace(char byte) {
    return byte == ' ' || byte == '\t';
}

const FontGlyph& BoxGlyph(char byte) {
    return GlyphOf(byte == '\t' ? ' ' : static_cast<unsigned char>(byte));
}

// The bytes [start, end) without the spaces at their end.
BoxLine Trimmed(const char* text, int32_t start, int32_t end) {
    while (end > start && IsSpace(text[end - 1])) --end;
    return BoxLine{start, end - start};
}

// The lines of the bytes [from, to), which hold no line break.
void WrapParagraph(const char* text, int32_t from, int32_t to, int32_t maxWidth,
                   std::vector<BoxLine>& lines) {
    if (from == to) {
        lines.push_back(BoxLine{from, 0});
        return;
    }
    int32_t start = from;
    while (start < to) {
        int32_t width = 0, end = start, lastBreak = -1;
        for (; end < to; ++end) {
            int32_t advance = BoxGlyph(text[end]).advance;
            // Spaces may hang past the edge: they are cut off the line.
            if (width + advance > maxWidth && !IsSpace(text[end])) break;
            width += advance;
            if (IsSpace(text[end])) lastBreak = end + 1;
        }
        if (end < to) {
            if (lastBreak > start) {
                end = lastBreak;
            } else if (end == start) {
                end = start + 1;  // a glyph wider than the line still goes somewhere
            }
        }
        lines.push_back(Trimmed(text, start, end));
        start = end;
        while (start < to && IsSpace(text[start])) ++start;
    }
}

std::vector<BoxLine> WrapText(const char* text, int32_t maxWidth) {
    std::vector<BoxLine> lines;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t start = 0;
    for (;;) {
        int32_t end = start;
        while (end < length && text[end] != '\n') ++end;
        int32_t paragraphEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        WrapParagraph(text, start, paragraphEnd, maxWidth, lines);
        if (end >= length) break;
        start = end + 1;
    }
    return lines;
}

int32_t ButtonWidth(const BoxButton& button) {
    int32_t label = BoxTextWidth(button.label, static_cast<int32_t>(std::strlen(button.label)));
    return std::max(kBoxButtonMinWidth, label + 2 * kLabelPadding);
}

// The left or top edge of a side `size` long centred on [low, high) and kept
// inside [areaLow, areaHigh) where it fits.
int32_t Centred(int32_t low, int32_t high, int32_t size, int32_t areaLow, int32_t areaHigh) {
    int32_t edge = low + (high - low - size) / 2;
    return std::max(areaLow, std::min(edge, areaHigh - size));
}

// Drawing into the box's pixels, everything cut to them.
struct Canvas {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) const {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width);
        bottom = std::min(bottom, height);
        for (int32_t y = top; y < bottom; ++y) std::fill(Row(y) + left, Row(y) + right, colour);
    }

    void Fill(const Rect& r, uint32_t colour) const {
        Fill(r.left, r.top, r.right, r.bottom, colour);
    }

    void Text(int32_t x, int32_t y, const char* text, int32_t length, uint32_t colour) const {
        for (int32_t i = 0; i < length; ++i) {
            const FontGlyph& glyph = BoxGlyph(text[i]);
            for (int32_t row = 0; row < kFontHeight; ++row) {
                if (y + row < 0 || y + row >= height) continue;
                const char* ink = glyph.rows + row * glyph.advance;
                for (int32_t column = 0; column < glyph.advance; ++column) {
                    int32_t at = x + column;
                    if (ink[column] == '#' && at >= 0 && at < width) Row(y + row)[at] = colour;
                }
            }
            x += glyph.advance;
        }
    }

    // Every other pixel of the rectangle's edge.
    void Dotted(const Rect& r, uint32_t colour) const {
        for (int32_t x = r.left; x < r.right; x += 2) {
            Fill(x, r.top, x + 1, r.top + 1, colour);
            Fill(x, r.bottom - 1, x + 1, r.bottom, colour);
        }
        for (int32_t y = r.top; y < r.bottom; y += 2) {
            Fill(r.left, y, r.left + 1, y + 1, colour);
            Fill(r.right - 1, y, r.right, y + 1, colour);
        }
    }

    uint32_t* Row(int32_t y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

Rect Inset(const Rect& r, int32_t by) {
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void DrawButton(const Canvas& canvas, const BoxState& box, int32_t index) {
    const Rect& r = box.layout.buttons[index];
    bool focused = index == box.focus;
    bool pressed = index == box.pressed && box.pressedDown;
    uint32_t edge = pressed ? kPressedEdge : focused ? kFocusEdge : kButtonEdge;
    canvas.Fill(r, edge);
    canvas.Fill(Inset(r, focused ? 2 : 1), pressed ? kPressedFace : kButtonFace);
    if (focused) canvas.Dotted(Inset(r, kFocusInset), kInk);
    const char* label = box.buttons.buttons[index].label;
    int32_t length = static_cast<int32_t>(std::strlen(label));
    int32_t x = r.left + (r.right - r.left - BoxTextWidth(label, length)) / 2;
    int32_t y = r.top + (r.bottom - r.top - kFontHeight) / 2;
    canvas.Text(x, y, label, length, kInk);
}

}  // namespace

int32_t BoxTextWidth(const char* text, int32_t length) {
    int32_t width = 0;
    for (int32_t i = 0; i < length; ++i) width += BoxGlyph(text[i]).advance;
    return width;
}

BoxLayout LayOutMessageBox(const char* text, const char* title, const BoxButtons& buttons,
                           const Rect& desktop, const Rect* owner) {
    BoxLayout layout{};
    int32_t desktopWidth = desktop.right - desktop.left;
    int32_t desktopHeight = desktop.bottom - desktop.top;

    int32_t maxText =
        std::min(kBoxMaxTextWidth, desktopWidth - 2 * (kBoxDesktopMargin + kBoxPadding));
    layout.lines = WrapText(text, std::max(maxText, 1));
    // Lines past the desktop's height are left out; one always stays.
    int32_t room = desktopHeight - 2 * kBoxDesktopMargin - kBoxStripHeight - 2 * kBoxPadding;
    size_t fitting =
        static_cast<size_t>(std::max(1, (room + kBoxLineHeight - kFontHeight) / kBoxLineHeight));
    if (layout.lines.size() > fitting) layout.lines.resize(fitting);

    int32_t textWidth = 0;
    for (const BoxLine& line : layout.lines) {
        textWidth = std::max(textWidth, BoxTextWidth(text + line.start, line.length));
    }
    int32_t rowWidth = 2 * kBoxStripPadding - kBoxButtonGap;
    int32_t widths[kBoxMaxButtons] = {};
    for (int32_t i = 0; i < buttons.count; ++i) {
        widths[i] = ButtonWidth(buttons.buttons[i]);
        rowWidth += widths[i] + kBoxButtonGap;
    }
    int32_t titleWidth =
        BoxTextWidth(title, static_cast<int32_t>(std::strlen(title))) + kTitleBarRoom;
    int32_t width = std::max(textWidth + 2 * kBoxPadding, rowWidth);
    width = std::max(width, std::min(titleWidth, desktopWidth - 2 * kBoxDesktopMargin));

    int32_t lineCount = std::max<int32_t>(1, static_cast<int32_t>(layout.lines.size()));
    int32_t textHeight = lineCount * kBoxLineHeight - (kBoxLineHeight - kFontHeight);
    int32_t height = 2 * kBoxPadding + textHeight + kBoxStripHeight;
    layout.stripTop = height - kBoxStripHeight;

    int32_t x = width - rowWidth + kBoxStripPadding;
    for (int32_t i = 0; i < buttons.count; ++i) {
        int32_t top = layout.stripTop + kBoxStripPadding;
        layout.buttons[i] = Rect{x, top, x + widths[i], top + kBoxButtonHeight};
        x += widths[i] + kBoxButtonGap;
    }

    const Rect& around = owner ? *owner : desktop;
    int32_t left = Centred(around.left, around.right, width, desktop.left, desktop.right);
    int32_t top = Centred(around.top, around.bottom, height, desktop.top, desktop.bottom);
    layout.frame = Rect{left, top, left + width, top + height};
    return layout;
}

void DrawMessageBox(const BoxState& box, uint32_t* pixels, int32_t pitch) {
    const BoxLayout& layout = box.layout;
    Canvas canvas{pixels, layout.frame.right - layout.frame.left,
                  layout.frame.bottom - layout.frame.top, pitch};
    canvas.Fill(0, 0, canvas.width, layout.stripTop, kPaper);
    canvas.Fill(0, layout.stripTop, canvas.width, canvas.height, kStrip);
    canvas.Fill(0, layout.stripTop, canvas.width, layout.stripTop + 1, kStripEdge);
    int32_t y = kBoxPadding;
    for (const BoxLine& line : layout.lines) {
        canvas.Text(kBoxPadding, y, box.text.c_str() + line.start, line.length, kInk);
        y += kBoxLineHeight;
    }
    for (int32_t i = 0; i < box.buttons.count; ++i) DrawButton(canvas, box, i);
}

}  // namespace platform
