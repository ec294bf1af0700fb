// The message box that the SDL backend shows, as plain logic: its button
// sets and the answers of Return, Escape and the close button, the focus, the
// mouse, the layout of short, long and odd texts on large and small desktops,
// and its picture.
#include <gtest/gtest.h>

#include <cstdlib>  // std::abs
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/windows/message_box.h"
#include "platform/windows/windows.h"

namespace {

using namespace platform;

const Rect kDesktop{0, 0, 1920, 1080};
const char kQuestion[] = "Do you want to switch to full screen mode?";
const char kTitle[] = "Fullscreen / Windowed";

BoxState Question(const Rect& desktop = kDesktop, const Rect* owner = nullptr) {
    return StartMessageBox(kQuestion, kTitle, MB_YESNO, desktop, owner);
}

int32_t Width(const Rect& r) {
    return r.right - r.left;
}
int32_t Height(const Rect& r) {
    return r.bottom - r.top;
}
Point Centre(const Rect& r) {
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string LineText(const BoxState& box, const BoxLine& line) {
    return box.text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
}

TEST(MessageBoxLogic, ButtonSetsAndTheAnswersOfReturnEscapeAndClose) {
    struct Case {
        uint32_t flags;
        std::vector<std::string> labels;
        std::vector<int32_t> answers;
        int32_t onReturn;
        int32_t onEscape;  // 0: Escape does nothing
        int32_t onClose;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, {IDOK}, IDOK, IDOK, IDOK},
        {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}, IDOK, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE,
         {"Abort", "Retry", "Ignore"},
         {IDABORT, IDRETRY, IDIGNORE},
         IDABORT,
         0,
         IDABORT},
        {MB_YESNOCANCEL,
         {"Yes", "No", "Cancel"},
         {IDYES, IDNO, IDCANCEL},
         IDYES,
         IDCANCEL,
         IDCANCEL},
        {MB_YESNO, {"Yes", "No"}, {IDYES, IDNO}, IDYES, IDNO, IDNO},
        {MB_RETRYCANCEL, {"Retry", "Cancel"}, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, IDCANCEL},
        {MB_CANCELTRYCONTINUE,
         {"Cancel", "Try Again", "Continue"},
         {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
         IDCANCEL,
         IDCANCEL,
         IDCANCEL},
        // Icon bits change no button; bits 8-9 move the default, not past the
        // last button.
        {MB_YESNO | 0x30, {"Yes", "No"}, {IDYES, IDNO}, IDYES, IDNO, IDNO},
        {MB_YESNO | 0x100, {"Yes", "No"}, {IDYES, IDNO}, IDNO, IDNO, IDNO},
        {MB_OKCANCEL | 0x300, {"OK", "Cancel"}, {IDOK, IDCANCEL}, IDOK, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BoxState box = StartMessageBox("text", "title", c.flags, kDesktop, nullptr);
        ASSERT_EQ(box.buttons.count, static_cast<int32_t>(c.labels.size()));
        for (int32_t i = 0; i < box.buttons.count; ++i) {
            EXPECT_EQ(box.buttons.buttons[i].label, c.labels[static_cast<size_t>(i)]);
            EXPECT_EQ(box.buttons.buttons[i].answer, c.answers[static_cast<size_t>(i)]);
        }
        BoxState returned = box, escaped = box, closed = box;
        BoxKeyDown(returned, VK_RETURN, false);
        EXPECT_EQ(returned.answer, c.onReturn);
        BoxKeyDown(escaped, VK_ESCAPE, false);
        EXPECT_EQ(escaped.answer, c.onEscape);
        BoxCloseRequested(closed);
        EXPECT_EQ(closed.answer, c.onClose);
    }
    // Sets beyond 6 do not exist: no box.
    for (uint32_t flags : {0x7u, 0xFu, 0x47u}) EXPECT_EQ(ButtonsOfFlags(flags).count, 0);
}

TEST(MessageBoxLogic, TabAndTheArrowsMoveTheFocusAroundAndReturnOrSpaceTakeIt) {
    BoxState box = StartMessageBox("", "", MB_YESNOCANCEL, kDesktop, nullptr);
    EXPECT_EQ(box.focus, 0);
    struct Step {
        int32_t key;
        bool shift;
        int32_t focus;
    };
    const Step steps[] = {
        {VK_TAB, false, 1}, {VK_TAB, false, 2},   {VK_TAB, false, 0},
        {VK_TAB, true, 2},  {VK_LEFT, false, 1},  {VK_UP, false, 0},
        {VK_UP, false, 2},  {VK_RIGHT, false, 0}, {VK_DOWN, false, 1},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(BoxKeyDown(box, step.key, step.shift));
        EXPECT_EQ(box.focus, step.focus);
    }
    // Other keys change nothing.
    EXPECT_FALSE(BoxKeyDown(box, 'N', false));
    EXPECT_FALSE(BoxKeyDown(box, VK_F1, false));
    EXPECT_EQ(box.answer, 0);
    BoxState spaced = box;
    BoxKeyDown(box, VK_RETURN, false);
    EXPECT_EQ(box.answer, IDNO);
    BoxKeyDown(spaced, VK_SPACE, false);
    EXPECT_EQ(spaced.answer, IDNO);
    // An answered box takes nothing more.
    EXPECT_FALSE(BoxKeyDown(box, VK_TAB, false));
    BoxKeyDown(box, VK_ESCAPE, false);
    BoxCloseRequested(box);
    EXPECT_EQ(box.answer, IDNO);

    // One button: nowhere for the focus to go.
    BoxState single = StartMessageBox("", "", MB_OK, kDesktop, nullptr);
    EXPECT_FALSE(BoxKeyDown(single, VK_TAB, false));
    EXPECT_FALSE(BoxKeyDown(single, VK_RIGHT, false));
    EXPECT_EQ(single.focus, 0);
    // Escape in a box that has no way out but its buttons does nothing.
    BoxState stuck = StartMessageBox("", "", MB_ABORTRETRYIGNORE, kDesktop, nullptr);
    BoxKeyDown(stuck, VK_ESCAPE, false);
    EXPECT_EQ(stuck.answer, 0);
}

TEST(MessageBoxLogic, AClickTakesTheButtonItWentDownAndCameUpOn) {
    BoxState box = Question();
    const Rect& yes = box.layout.buttons[0];
    const Rect& no = box.layout.buttons[1];
    EXPECT_EQ(BoxButtonAt(box, Point{yes.left, yes.top}), 0);
    EXPECT_EQ(BoxButtonAt(box, Point{yes.right, yes.top}), -1);  // right edge outside
    EXPECT_EQ(BoxButtonAt(box, Point{no.right - 1, no.bottom - 1}), 1);
    EXPECT_EQ(BoxButtonAt(box, Point{5, 5}), -1);

    // Down on Yes, off it and back: it shows pressed only while under the
    // pointer; coming up elsewhere takes nothing, but the focus stays there.
    BoxKeyDown(box, VK_TAB, false);
    EXPECT_TRUE(BoxMouseDown(box, Centre(yes)));
    EXPECT_EQ(box.focus, 0);
    EXPECT_TRUE(box.pressedDown);
    EXPECT_FALSE(BoxMouseMove(box, Point{yes.left + 1, yes.top + 1}));
    EXPECT_TRUE(BoxMouseMove(box, Centre(no)));
    EXPECT_FALSE(box.pressedDown);
    EXPECT_TRUE(BoxMouseMove(box, Centre(yes)));
    EXPECT_TRUE(box.pressedDown);
    EXPECT_TRUE(BoxMouseUp(box, Centre(no)));
    EXPECT_EQ(box.answer, 0);
    EXPECT_EQ(box.pressed, -1);
    EXPECT_EQ(box.focus, 0);

    // Down outside every button: nothing at all.
    EXPECT_FALSE(BoxMouseDown(box, Point{2, 2}));
    EXPECT_FALSE(BoxMouseUp(box, Centre(no)));
    EXPECT_EQ(box.answer, 0);

    EXPECT_TRUE(BoxMouseDown(box, Centre(no)));
    EXPECT_TRUE(BoxMouseUp(box, Point{no.left, no.top}));
    EXPECT_EQ(box.answer, IDNO);
}

TEST(MessageBoxLogic, TheQuestionLiesCentredWithItsButtonsAtTheRightOfTheStrip) {
    BoxState box = Question();
    const BoxLayout& layout = box.layout;
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(LineText(box, layout.lines[0]), kQuestion);
    int32_t width = Width(layout.frame), height = Height(layout.frame);
    EXPECT_EQ(width, BoxTextWidth(kQuestion, sizeof kQuestion - 1) + 2 * kBoxPadding);
    EXPECT_EQ(height, 2 * kBoxPadding + kFontHeight + kBoxStripHeight);
    EXPECT_EQ(layout.stripTop, height - kBoxStripHeight);
    // Centred on the desktop, within a pixel.
    EXPECT_LE(std::abs(layout.frame.left + layout.frame.right - 1920), 1);
    EXPECT_LE(std::abs(layout.frame.top + layout.frame.bottom - 1080), 1);

    const Rect& yes = layout.buttons[0];
    const Rect& no = layout.buttons[1];
    EXPECT_EQ(no.right, width - kBoxStripPadding);
    EXPECT_EQ(no.left - yes.right, kBoxButtonGap);
    for (const Rect& button : {yes, no}) {
        EXPECT_EQ(button.top, layout.stripTop + kBoxStripPadding);
        EXPECT_EQ(Height(button), kBoxButtonHeight);
        EXPECT_EQ(Width(button), kBoxButtonMinWidth);
    }

    // On an owner: centred on it; an owner at the desktop's edge pulls the
    // box only as far as the desktop goes.
    const Rect owner{100, 200, 740, 600};
    Rect frame = Question(kDesktop, &owner).layout.frame;
    EXPECT_LE(std::abs(frame.left + frame.right - 840), 1);
    EXPECT_LE(std::abs(frame.top + frame.bottom - 800), 1);
    const Rect corner{-300, 900, 100, 1300};
    frame = Question(kDesktop, &corner).layout.frame;
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.bottom, 1080);
    // A desktop that does not start at 0,0 (a second display).
    const Rect second{1920, 0, 3200, 1024};
    frame = Question(second).layout.frame;
    EXPECT_LE(std::abs(frame.left + frame.right - 5120), 1);
}

TEST(MessageBoxLogic, LongTextsWrapAtSpacesAndStayOnTheDesktop) {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "rocks fall from the sky ";
    BoxState box = StartMessageBox(words.c_str(), "", MB_OK, kDesktop, nullptr);
    ASSERT_GT(box.layout.lines.size(), 5u);
    std::string joined;
    for (const BoxLine& line : box.layout.lines) {
        std::string text = LineText(box, line);
        EXPECT_LE(BoxTextWidth(text.c_str(), line.length), kBoxMaxTextWidth) << text;
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
        joined += text + " ";
    }
    EXPECT_EQ(joined, words);  // every word, none broken
    EXPECT_LE(Width(box.layout.frame), kBoxMaxTextWidth + 2 * kBoxPadding);

    // Line breaks (also \r\n) are kept, empty lines too; a word wider than a
    // line breaks where it must, and the pieces hold every byte.
    std::string word(200, 'W');
    std::string text = "first\r\n\nthird " + word;
    box = StartMessageBox(text.c_str(), "", MB_OK, kDesktop, nullptr);
    std::vector<std::string> lines;
    for (const BoxLine& line : box.layout.lines) lines.push_back(LineText(box, line));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "third");
    std::string pieces;
    for (size_t i = 3; i < lines.size(); ++i) {
        EXPECT_LE(BoxTextWidth(lines[i].c_str(), static_cast<int32_t>(lines[i].size())),
                  kBoxMaxTextWidth);
        pieces += lines[i];
    }
    EXPECT_EQ(pieces, word);

    // A text taller than the desktop keeps the lines that fit, on a small one
    // too, where the lines are also narrower; the box stays on the desktop.
    std::string tall;
    for (int i = 0; i < 200; ++i) tall += "line\n";
    for (const Rect& desktop : {kDesktop, Rect{0, 0, 640, 480}}) {
        box = StartMessageBox((tall + words).c_str(), "", MB_YESNOCANCEL, desktop, nullptr);
        const Rect& frame = box.layout.frame;
        EXPECT_GE(frame.left, desktop.left);
        EXPECT_GE(frame.top, desktop.top);
        EXPECT_LE(frame.right, desktop.right);
        EXPECT_LE(Height(frame), Height(desktop) - 2 * kBoxDesktopMargin);
        EXPECT_GT(Height(frame) + kBoxLineHeight, Height(desktop) - 2 * kBoxDesktopMargin);
        EXPECT_LE(box.layout.buttons[2].bottom, Height(frame));
    }
    // A glyph wider than the room for a line still gets a line of its own.
    box = StartMessageBox("WW", "", MB_OK, Rect{0, 0, 120, 200}, nullptr);
    ASSERT_EQ(box.layout.lines.size(), 2u);
}

TEST(MessageBoxLogic, TheBoxIsWideEnoughForItsTitleAndItsButtons) {
    const char longTitle[] = "A title much longer than the short text of this box";
    BoxState titled = StartMessageBox("Hi", longTitle, MB_OK, kDesktop, nullptr);
    EXPECT_GT(Width(titled.layout.frame), BoxTextWidth(longTitle, sizeof longTitle - 1));
    // But no wider than the desktop for it.
    std::string huge(400, 'M');
    titled = StartMessageBox("Hi", huge.c_str(), MB_OK, Rect{0, 0, 800, 600}, nullptr);
    EXPECT_EQ(Width(titled.layout.frame), 800 - 2 * kBoxDesktopMargin);

    BoxState three = StartMessageBox("", "", MB_CANCELTRYCONTINUE, kDesktop, nullptr);
    const BoxLayout& layout = three.layout;
    EXPECT_EQ(layout.buttons[0].left, kBoxStripPadding);  // the buttons set the width
    EXPECT_EQ(layout.buttons[2].right, Width(layout.frame) - kBoxStripPadding);
    EXPECT_EQ(layout.lines.size(), 1u);  // an empty text: one empty line
    EXPECT_EQ(layout.lines[0].length, 0);
}

// The picture: 0x00RRGGBB pixels.
struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

Picture Draw(const BoxState& box) {
    Picture picture{Width(box.layout.frame), Height(box.layout.frame), {}};
    picture.pixels.assign(static_cast<size_t>(picture.width * picture.height), 0x123456);
    DrawMessageBox(box, picture.pixels.data(), picture.width);
    return picture;
}

// The ink of a text drawn at x, y: every pixel of the text's cells, as the
// font has it.
void ExpectText(const Picture& picture, int32_t x, int32_t y, const char* text, uint32_t ink,
                uint32_t paper) {
    for (const char* c = text; *c; ++c) {
        const FontGlyph& glyph = GlyphOf(static_cast<unsigned char>(*c));
        for (int32_t row = 0; row < kFontHeight; ++row) {
            for (int32_t column = 0; column < glyph.advance; ++column) {
                bool inked = glyph.rows[row * glyph.advance + column] == '#';
                ASSERT_EQ(picture.At(x + column, y + row), inked ? ink : paper)
                    << "'" << *c << "' at " << x + column << "," << y + row;
            }
        }
        x += glyph.advance;
    }
}

TEST(MessageBoxPicture, TextOnWhiteButtonsOnGreyAndTheFocusInBlue) {
    BoxState box = Question();
    Picture picture = Draw(box);
    const uint32_t white = 0xFFFFFF, black = 0x000000, strip = 0xF0F0F0, blue = 0x0078D7,
                   grey = 0xADADAD, face = 0xE1E1E1;
    // Every pixel drawn.
    for (uint32_t pixel : picture.pixels) ASSERT_NE(pixel, 0x123456u);
    ExpectText(picture, kBoxPadding, kBoxPadding, kQuestion, black, white);
    // White around the text, the strip below.
    EXPECT_EQ(picture.At(kBoxPadding - 1, kBoxPadding), white);
    EXPECT_EQ(picture.At(5, box.layout.stripTop - 1), white);
    EXPECT_EQ(picture.At(5, box.layout.stripTop + 2), strip);
    EXPECT_EQ(picture.At(picture.width - 1, picture.height - 1), strip);

    // Yes has the focus: two blue edge rows, a dotted focus rectangle; No is
    // edged in grey. The labels are centred on the face.
    const Rect& yes = box.layout.buttons[0];
    const Rect& no = box.layout.buttons[1];
    EXPECT_EQ(picture.At(yes.left, yes.top), blue);
    EXPECT_EQ(picture.At(yes.left + 1, yes.top + 1), blue);
    EXPECT_EQ(picture.At(yes.left + 2, yes.top + 2), face);
    EXPECT_EQ(picture.At(yes.left + 4, yes.top + 4), black);
    EXPECT_EQ(picture.At(yes.left + 5, yes.top + 4), face);
    EXPECT_EQ(picture.At(no.left, no.top), grey);
    EXPECT_EQ(picture.At(no.left + 1, no.top + 1), face);
    EXPECT_EQ(picture.At(no.left + 4, no.top + 4), face);
    int32_t noWidth = BoxTextWidth("No", 2);
    ExpectText(picture, no.left + (Width(no) - noWidth) / 2, no.top + (kBoxButtonHeight - 16) / 2,
               "No", black, face);

    // Tab: the focus, and its look, move to No. Held down by the mouse, a
    // button shows pressed.
    BoxKeyDown(box, VK_TAB, false);
    Picture tabbed = Draw(box);
    EXPECT_EQ(tabbed.At(yes.left + 1, yes.top + 1), face);
    EXPECT_EQ(tabbed.At(no.left + 1, no.top + 1), blue);
    EXPECT_EQ(tabbed.At(no.left + 4, no.top + 4), black);
    BoxMouseDown(box, Centre(yes));
    Picture pressed = Draw(box);
    EXPECT_EQ(pressed.At(yes.left + 2, yes.top + 2), 0xCCE4F7u);
    EXPECT_EQ(pressed.At(yes.left, yes.top), 0x005499u);
}

}  // namespace
