// sdl_events: the event pump. SDL's events become messages of the common
// window code: window changes, keys and the mouse; game pads feed the
// keyboard device (sdl_pads.cpp).
//
// Every event passes through TranslateEvent, in arrival order, so that one
// place sees all the outside input: it becomes messages for the windows and
// data for the keyboard and mouse devices. An exclusive mouse device puts SDL
// in relative mouse mode. Depends on: SDL2, windows.h, window_system.h,
// input.h, input_system.h, backend.h, sdl_keys.h.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/input/input.h"         // the Feed functions
#include "platform/input/input_system.h"  // ExclusiveMouseWindow
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/system/system.h"          // Sleep (no display), PerformanceCounter
#include "platform/windows/window_system.h"  // DesktopCursorMoved
#include "platform/windows/windows.h"

namespace platform::sdl {

namespace {

// Message numbers and key flags beyond those the runtime names.
constexpr uint32_t kXButtonDown = 0x020B;
constexpr uint32_t kXButtonUp = 0x020C;
constexpr uint32_t kMouseHorizontalWheel = 0x020E;
constexpr uintptr_t kMkRButton = 0x0002;
constexpr uintptr_t kMkShift = 0x0004;
constexpr uintptr_t kMkControl = 0x0008;
constexpr uintptr_t kMkMButton = 0x0010;
constexpr uintptr_t kMkXButton1 = 0x0020;
constexpr uintptr_t kMkXButton2 = 0x0040;
constexpr uint8_t kVkF10 = 0x79;
constexpr int32_t kWheelDelta = 120;  // one notch

// The mouse buttons as of the last event seen, in SDL's mask.
uint32_t buttonsDown = 0;
// Whether SDL was last asked for relative mouse mode.
bool relativeMouse = false;
// What is left of a pixel of motion in a scaled window.
MotionScaler motionScaler;

// The window that a top-level window's input goes to, 0 when it takes none: a
// disabled window (under a message box) ignores the user.
WindowHandle InputTarget(WindowHandle topLevel) {
    if (topLevel == 0 || !IsWindowEnabled(topLevel)) return 0;
    return topLevel;
}

uintptr_t MouseKeyFlags(uint32_t buttons) {
    uintptr_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= kMkRButton;
    if (buttons & SDL_BUTTON_MMASK) flags |= kMkMButton;
    if (buttons & SDL_BUTTON_X1MASK) flags |= kMkXButton1;
    if (buttons & SDL_BUTTON_X2MASK) flags |= kMkXButton2;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= kMkShift;
    if (mod & KMOD_CTRL) flags |= kMkControl;
    return flags;
}

bool TranslateKey(const SDL_KeyboardEvent& event) {
    bool down = event.type == SDL_KEYDOWN;
    KeyCode key = KeyFromScancode(event.keysym.scancode, (event.keysym.mod & KMOD_NUM) != 0);
    if (key.virtualKey == 0) return false;  // not a key of a PC keyboard
    // The keyboard device reads the keys by itself, whatever window's state.
    FeedKey(key.inputCode, down);
    WindowHandle top = InputTarget(WindowOfSdlId(event.windowID));
    if (top == 0) return false;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // With Alt held, and for Alt itself and F10, a PC sends the system keys.
    bool system = alt || key.virtualKey == VK_MENU || key.virtualKey == kVkF10;
    uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Keys go to the focus when it is this window or one of its children.
    WindowHandle focus = GetFocus();
    WindowHandle target = (focus == top || IsChild(top, focus)) ? focus : top;
    PostMessage(target, message, key.virtualKey,
                KeyMessageLParam(key, down, event.repeat != 0, alt));
    return true;
}

// A point of a top-level window's SDL window in its client coordinates.
Point ClientPoint(WindowHandle top, int x, int y) {
    View view{};
    if (!ScaledView(top, &view)) return Point{x, y};
    return ViewToPicture(view, Point{x, y});
}

// The window that gets a mouse message and the point in its client
// coordinates: the capture window when there is one, else the window under the
// cursor (its top-level window: child windows have no SDL window).
WindowHandle MouseTarget(WindowHandle top, Point* point) {
    WindowHandle capture = GetCapture();
    if (capture != 0) {
        if (capture != top && top != 0) MapWindowPoints(top, capture, point, 1);
        return capture;
    }
    return InputTarget(top);
}

bool TranslateMotion(const SDL_MouseMotionEvent& event) {
    buttonsDown = event.state;
    WindowHandle top = WindowOfSdlId(event.windowID);
    Point origin = ClientOrigin(top);
    // The device reports what the user moved, not the program's own moves.
    if (IsWarpEcho(Point{origin.x + event.x, origin.y + event.y}, event.timestamp)) return false;
    Point point{event.x, event.y};
    Point moved{event.xrel, event.yrel};
    View view{};
    if (ScaledView(top, &view)) {
        point = ViewToPicture(view, point);
        moved = ScaleMotion(&motionScaler, view, event.xrel, event.yrel);
    }
    FeedMouseMotion(moved.x, moved.y);
    DesktopCursorMoved(Point{origin.x + point.x, origin.y + point.y});
    WindowHandle target = MouseTarget(top, &point);
    if (target == 0) return true;
    PostMessage(target, WM_MOUSEMOVE, MouseKeyFlags(buttonsDown), MakeLong(point.x, point.y));
    return true;
}

bool TranslateButton(const SDL_MouseButtonEvent& event) {
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down) {
        buttonsDown |= SDL_BUTTON(event.button);
    } else {
        buttonsDown &= ~SDL_BUTTON(event.button);
    }
    // The device has the three buttons of a PC mouse.
    if (event.button == SDL_BUTTON_LEFT) FeedMouseButton(0, down);
    if (event.button == SDL_BUTTON_RIGHT) FeedMouseButton(1, down);
    if (event.button == SDL_BUTTON_MIDDLE) FeedMouseButton(2, down);
    uint32_t message = 0;
    uintptr_t xButton = 0;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case SDL_BUTTON_X1:
            message = down ? kXButtonDown : kXButtonUp, xButton = 1;
            break;
        case SDL_BUTTON_X2:
            message = down ? kXButtonDown : kXButtonUp, xButton = 2;
            break;
        default:
            return false;
    }
    WindowHandle top = WindowOfSdlId(event.windowID);
    Point point = ClientPoint(top, event.x, event.y);
    WindowHandle target = MouseTarget(top, &point);
    if (target == 0) return false;
    PostMessage(target, message, MouseKeyFlags(buttonsDown) | (xButton << 16),
                MakeLong(point.x, point.y));
    return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent& event) {
    int32_t sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    FeedMouseWheel(sign * event.y * static_cast<int32_t>(kWheelUnitsPerStep));
    WindowHandle top = InputTarget(WindowOfSdlId(event.windowID));
    if (top == 0) return false;
    // The wheel goes to the focus; its point is on the desktop.
    WindowHandle focus = GetFocus();
    WindowHandle target = (focus == top || IsChild(top, focus)) ? focus : top;
    Point origin = ClientOrigin(top);
    Point point = ClientPoint(top, event.mouseX, event.mouseY);
    intptr_t where = MakeLong(origin.x + point.x, origin.y + point.y);
    uintptr_t flags = MouseKeyFlags(buttonsDown);
    bool delivered = false;
    if (event.y != 0) {
        uintptr_t delta = static_cast<uint16_t>(sign * event.y * kWheelDelta);
        PostMessage(target, WM_MOUSEWHEEL, flags | (delta << 16), where);
        delivered = true;
    }
    if (event.x != 0) {
        uintptr_t delta = static_cast<uint16_t>(sign * event.x * kWheelDelta);
        PostMessage(target, kMouseHorizontalWheel, flags | (delta << 16), where);
        delivered = true;
    }
    return delivered;
}

// An exclusive mouse (a full screen's) reports motion without a cursor that
// stops at the desktop's edges: SDL's relative mode, while it is acquired.
void FollowExclusiveMouse() {
    WindowHandle window = ExclusiveMouseWindow();
    bool wanted = window != 0 && SdlWindowOf(window) != nullptr;
    if (wanted == relativeMouse) return;
    relativeMouse = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

bool TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: {
            WindowHandle window = WindowOfSdlId(event.window.windowID);
            if (window == 0) return false;
            HandleWindowEvent(window, event.window);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return TranslateKey(event.key);
        case SDL_MOUSEMOTION:
            return TranslateMotion(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return TranslateButton(event.button);
        case SDL_MOUSEWHEEL:
            return TranslateWheel(event.wheel);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return TranslatePadEvent(event);
        default:
            // SDL_QUIT only follows the close of the last window, which has
            // already become a close command.
            return false;
    }
}

}  // namespace platform::sdl

namespace platform::backend {

namespace {
// How long an unlimited wait that failed sleeps before it returns.
constexpr uint32_t kWaitErrorBackOffMilliseconds = 10;
// A look that does not wait asks SDL to fetch from the outside only when the
// last fetch is this old: a game looks twice in a row at each frame's turn
// (after its drawing, then before its present), and every fetch costs system
// calls (the display's connection, the pads' hot-plug monitors) that the
// second look, a few microseconds later, would spend for nothing.
constexpr uint64_t kFetchIntervalNanoseconds = 1000000;
// Between looks, mostly nothing has come. Where the display's connection can
// be asked (X11), a look that finds it quiet reads only the open pads, and
// SDL's whole fetch runs when input has come or when the last one is this old:
// for what SDL does on its own clock (pads plugged in, a deferred change of
// focus, the screen saver's nudge, a signal to quit).
constexpr uint64_t kQuietIntervalNanoseconds = 100000000;
uint64_t lastFetch = 0;
uint64_t lastWholeFetch = 0;
bool fetched = false;

// SDL_PumpEvents, unless a look without a wait comes right after the last or
// finds nothing come.
void Fetch(bool waits) {
    uint64_t now = PerformanceCounter();
    if (!waits && fetched) {
        if (now - lastFetch < kFetchIntervalNanoseconds) return;
        if (now - lastWholeFetch < kQuietIntervalNanoseconds && sdl::DisplayQuiet()) {
            sdl::UpdateOpenPads();
            lastFetch = now;
            return;
        }
    }
    SDL_PumpEvents();
    lastFetch = lastWholeFetch = now;
    fetched = true;
}
}  // namespace

void PumpEvents(int32_t waitMilliseconds) {
    if (!sdl::VideoStarted()) {
        // No window was ever shown: nothing can come from outside. A wait is
        // kept short when unlimited, so that a caller that loops stays
        // responsive to its own clock.
        if (waitMilliseconds != 0) Sleep(waitMilliseconds > 0 ? waitMilliseconds : 10);
        return;
    }
    sdl::FollowExclusiveMouse();
    uint32_t start = SDL_GetTicks();
    for (;;) {
        // One pump, then only what had arrived: a flood of motion cannot keep
        // the caller here.
        bool delivered = false;
        Fetch(waitMilliseconds != 0);
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            delivered |= sdl::TranslateEvent(event);
        }
        if (delivered || waitMilliseconds == 0) return;
        int timeout = -1;
        if (waitMilliseconds > 0) {
            uint32_t elapsed = SDL_GetTicks() - start;
            if (elapsed >= static_cast<uint32_t>(waitMilliseconds)) return;
            timeout = waitMilliseconds - static_cast<int>(elapsed);
        }
        int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
        if (got == 0) {
            if (timeout < 0) {
                // An error: a caller that waits again at once (GetMessage)
                // must not spin on it at full speed.
                SDL_Delay(kWaitErrorBackOffMilliseconds);
                return;
            }
            continue;  // the time ran out: the loop ends above
        }
        if (sdl::TranslateEvent(event)) return;
    }
}

}  // namespace platform::backend
