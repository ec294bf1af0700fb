// message_box: the message box call, the button sets and how a box answers
// the user's keys and mouse; common to every backend.
//
// The call checks what it is given and hands the box to the backend, which
// shows it (the SDL backend runs a BoxState in a window of its own; the
// headless one answers from the test's queue). Depends on: message_box.h,
// backend.h (ShowMessageBox), windows.h.
#include "platform/windows/message_box.h"

#include "platform/backend.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

struct ButtonSet {
    int32_t count;
    BoxButton buttons[kBoxMaxButtons];
    int32_t escape;  // the button that Escape takes; -1: none
};

constexpr ButtonSet kButtonSets[] = {
    {1, {{IDOK, "OK"}}, 0},
    {2, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 1},
    {3, {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, -1},
    {3, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, 2},
    {2, {{IDYES, "Yes"}, {IDNO, "No"}}, 1},
    {2, {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, 1},
    {3, {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"}}, 0},
};
constexpr uint32_t kButtonSetCount = sizeof kButtonSets / sizeof kButtonSets[0];

constexpr uint32_t kDefaultButtonShift = 8;
constexpr uint32_t kDefaultButtonMask = 0x3;

bool MoveFocus(BoxState& box, int32_t step) {
    int32_t count = box.buttons.count;
    if (count < 2) return false;
    box.focus = (box.focus + step + count) % count;
    return true;
}

}  // namespace

BoxButtons ButtonsOfFlags(uint32_t flags) {
    BoxButtons result{};
    uint32_t set = flags & 0xF;
    if (set >= kButtonSetCount) return result;
    const ButtonSet& buttons = kButtonSets[set];
    result.count = buttons.count;
    for (int32_t i = 0; i < buttons.count; ++i) result.buttons[i] = buttons.buttons[i];
    int32_t defaultButton =
        static_cast<int32_t>((flags >> kDefaultButtonShift) & kDefaultButtonMask);
    result.defaultButton = defaultButton < buttons.count ? defaultButton : 0;
    result.escapeAnswer = buttons.escape >= 0 ? buttons.buttons[buttons.escape].answer : 0;
    // Abort, Retry, Ignore has no way out but Abort.
    result.closeAnswer = buttons.escape >= 0 ? result.escapeAnswer : IDABORT;
    return result;
}

BoxState StartMessageBox(const char* text, const char* title, uint32_t flags, const Rect& desktop,
                         const Rect* owner) {
    BoxState box{};
    box.text = text ? text : "";
    box.buttons = ButtonsOfFlags(flags);
    box.layout =
        LayOutMessageBox(box.text.c_str(), title ? title : "", box.buttons, desktop, owner);
    box.focus = box.buttons.defaultButton;
    box.pressed = -1;
    return box;
}

bool BoxKeyDown(BoxState& box, int32_t virtualKey, bool shift) {
    if (box.answer != 0 || box.buttons.count == 0) return false;
    switch (virtualKey) {
        case VK_RETURN:
        case VK_SPACE:
            box.answer = box.buttons.buttons[box.focus].answer;
            return false;
        case VK_ESCAPE:
            box.answer = box.buttons.escapeAnswer;
            return false;
        case VK_TAB:
            return MoveFocus(box, shift ? -1 : 1);
        case VK_RIGHT:
        case VK_DOWN:
            return MoveFocus(box, 1);
        case VK_LEFT:
        case VK_UP:
            return MoveFocus(box, -1);
        default:
            return false;
    }
}

int32_t BoxButtonAt(const BoxState& box, Point point) {
    for (int32_t i = 0; i < box.buttons.count; ++i) {
        const Rect& r = box.layout.buttons[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            return i;
        }
    }
    return -1;
}

bool BoxMouseDown(BoxState& box, Point point) {
    if (box.answer != 0) return false;
    int32_t button = BoxButtonAt(box, point);
    if (button < 0) return false;
    box.pressed = button;
    box.pressedDown = true;
    box.focus = button;
    return true;
}

bool BoxMouseMove(BoxState& box, Point point) {
    if (box.pressed < 0) return false;
    bool on = BoxButtonAt(box, point) == box.pressed;
    if (on == box.pressedDown) return false;
    box.pressedDown = on;
    return true;
}

bool BoxMouseUp(BoxState& box, Point point) {
    if (box.pressed < 0) return false;
    if (BoxButtonAt(box, point) == box.pressed)
        box.answer = box.buttons.buttons[box.pressed].answer;
    box.pressed = -1;
    box.pressedDown = false;
    return true;
}

void BoxCloseRequested(BoxState& box) {
    if (box.answer == 0) box.answer = box.buttons.closeAnswer;
}

int32_t MessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags) {
    // Button sets beyond the known ones cannot be shown.
    if (ButtonsOfFlags(flags).count == 0) return 0;
    // A box whose owner went away is still shown, on its own.
    if (owner && !IsWindow(owner)) owner = 0;
    return backend::ShowMessageBox(owner, text ? text : "", title ? title : "", flags);
}

}  // namespace platform
