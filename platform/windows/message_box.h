// message_box: the modal message box as plain logic and a picture; common to
// every backend.
//
// Everything about a box that needs no window system is decided here: the
// buttons of the flags' button set and what Return, Escape and the close
// button answer; where the keyboard focus goes; how the text wraps to fit and
// where the text and the buttons lie; and the picture itself, drawn with the
// built-in font. A backend makes a window of the box's size at the place the
// layout gives, shows the picture, and feeds the user's keys and mouse in
// until the box has its answer. The box is laid out like a desktop's: the text
// on white, the buttons at the right of a grey strip below it, the focused
// button ringed in blue with a dotted focus rectangle.
// Depends on: windows.h (flags, answers, virtual keys, Point, Rect), font.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/windows.h"  // MB_ and ID values, VK_ keys, Point, Rect

namespace platform {

constexpr int32_t kBoxMaxButtons = 3;

struct BoxButton {
    int32_t answer;  // IDOK ...
    const char* label;
};

struct BoxButtons {
    int32_t count;                      // 0: the flags name no button set
    BoxButton buttons[kBoxMaxButtons];  // left to right
    // The button that has the focus at first, and so answers Return: the
    // first, or the one that bits 8-9 of the flags name.
    int32_t defaultButton;
    int32_t escapeAnswer;  // 0: Escape does nothing (Abort, Retry, Ignore)
    // The window's close button: what Escape answers, or the only way out.
    int32_t closeAnswer;
};

// The low nibble picks the set: 0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore;
// 3 Yes, No, Cancel; 4 Yes, No; 5 Retry, Cancel; 6 Cancel, Try Again,
// Continue. Escape answers Cancel, or No where there is no Cancel, or OK in a
// box with only OK.
BoxButtons ButtonsOfFlags(uint32_t flags);

// Sizes of the picture, in pixels.
constexpr int32_t kBoxPadding = 24;     // around the text
constexpr int32_t kBoxLineHeight = 18;  // from one line of text to the next
constexpr int32_t kBoxMaxTextWidth = 440;
constexpr int32_t kBoxButtonHeight = 28;
constexpr int32_t kBoxButtonMinWidth = 88;
constexpr int32_t kBoxButtonGap = 10;
constexpr int32_t kBoxStripPadding = 12;  // around the buttons in their strip
constexpr int32_t kBoxStripHeight = kBoxButtonHeight + 2 * kBoxStripPadding;
// Room left around a box on the desktop for the frame that the desktop adds.
constexpr int32_t kBoxDesktopMargin = 32;

// A line of the text: `length` bytes from `start`.
struct BoxLine {
    int32_t start;
    int32_t length;
};

struct BoxLayout {
    Rect frame;                    // the box's inside on the desktop; the picture is its size
    std::vector<BoxLine> lines;    // top to bottom, as wrapped; those that fit
    int32_t stripTop;              // the first row of the button strip
    Rect buttons[kBoxMaxButtons];  // in the box
};

// Lays the box out on a desktop rectangle, centred on the owner's inside (a
// desktop rectangle; null: none) or on the desktop, and kept on the desktop.
// Lines break at '\n' and, where they grow too wide, after spaces (a word
// wider than a line breaks anywhere); the lines that do not fit on the
// desktop are left out. The box is wide enough for its buttons and for the
// title in the desktop's title bar.
BoxLayout LayOutMessageBox(const char* text, const char* title, const BoxButtons& buttons,
                           const Rect& desktop, const Rect* owner);

// The width of the bytes in the built-in font as the box draws them (a tab
// as a space).
int32_t BoxTextWidth(const char* text, int32_t length);

// A box while it is up.
struct BoxState {
    std::string text;
    BoxButtons buttons;
    BoxLayout layout;
    int32_t focus;     // the button with the keyboard focus
    int32_t pressed;   // the button the left mouse button went down on; -1: none
    bool pressedDown;  // and the pointer is on it: it shows pressed
    int32_t answer;    // 0 until the box is answered
};

// The box of a message box call; its buttons' count is 0 for flags that name
// no button set.
BoxState StartMessageBox(const char* text, const char* title, uint32_t flags, const Rect& desktop,
                         const Rect* owner);

// Each takes what the user did and answers whether the picture changed.
//
// A key pressed (a virtual key, shift held or not): Return and Space take the
// focused button, Escape gives its answer, Tab moves the focus on (with shift,
// back), the arrows move it right and down, or left and up; the focus wraps
// around.
bool BoxKeyDown(BoxState& box, int32_t virtualKey, bool shift);
// The left mouse button, at a point of the box: a button is taken when the
// mouse button goes down and comes up on it; it shows pressed meanwhile, and
// the focus moves to it.
bool BoxMouseDown(BoxState& box, Point point);
bool BoxMouseMove(BoxState& box, Point point);
bool BoxMouseUp(BoxState& box, Point point);
// The window's close button.
void BoxCloseRequested(BoxState& box);

// The button at a point of the box; -1: none.
int32_t BoxButtonAt(const BoxState& box, Point point);

// The picture, 0x00RRGGBB pixels of the frame's size, the top row first:
// `pitch` pixels from one row to the next.
void DrawMessageBox(const BoxState& box, uint32_t* pixels, int32_t pitch);

}  // namespace platform
