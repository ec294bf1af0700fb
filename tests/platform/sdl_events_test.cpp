// The SDL backend against the common window code, on SDL's dummy video
// driver: shown windows get SDL windows that follow them, and SDL events
// (pushed here as the desktop would send them) become the right messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/backend.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/windows/window_system.h"
#include "platform/windows/windows.h"

namespace {

using namespace platform;

std::vector<Message> sent;  // what the test window's procedure was sent

intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    sent.push_back(Message{window, message, wParam, lParam, 0});
    return DefWindowProc(window, message, wParam, lParam);
}

bool WasSent(uint32_t message, uintptr_t wParam) {
    for (const Message& m : sent) {
        if (m.message == message && m.wParam == wParam) return true;
    }
    return false;
}

class SdlBackend : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // No display: SDL's dummy driver keeps windows in memory.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_TRUE(sdl::StartVideo()) << SDL_GetError();
    }
    void SetUp() override {
        ResetWindowSystem();
        ResetInputSystem();
        UnregisterWindowClass("SdlTest");
        ASSERT_TRUE(RegisterWindowClass("SdlTest", RecordingProc, 0));
        sent.clear();
    }
    void TearDown() override {
        ResetInputSystem();
        ResetWindowSystem();
    }

    // A shown, captioned window whose client area is at (100, 80), 320x200.
    WindowHandle Open(uint32_t style = WS_CAPTION | WS_SYSMENU) {
        WindowHandle window =
            CreateWindow("SdlTest", "Test", style | WS_VISIBLE, 0, 100, 80, 320, 200, 0);
        Drain();
        sent.clear();
        return window;
    }
    // Takes every posted message (pumping SDL first), without dispatching.
    std::vector<Message> Drain() {
        std::vector<Message> posted;
        Message message{};
        while (PeekMessage(&message, true)) {
            if (message.message == WM_PAINT) {
                ValidateRect(message.window);
                continue;
            }
            posted.push_back(message);
        }
        return posted;
    }
    static uint32_t IdOf(WindowHandle window) { return SDL_GetWindowID(sdl::SdlWindowOf(window)); }
    static void PushWindowEvent(WindowHandle window, uint8_t kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = IdOf(window);
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
    static void PushMotion(WindowHandle window, int x, int y, int dx = 0, int dy = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = IdOf(window);
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        SDL_PushEvent(&event);
    }
    static void PushButton(WindowHandle window, bool down, uint8_t button, int x = 0, int y = 0) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = IdOf(window);
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void PushKey(WindowHandle window, bool down, SDL_Scancode key, uint16_t mod = 0,
                        bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = IdOf(window);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
};

TEST_F(SdlBackend, ShownTopLevelWindowsHaveSdlWindowsThatFollowThem) {
    WindowHandle hidden = CreateWindow("SdlTest", "Hidden", WS_CAPTION, 0, 0, 0, 50, 50, 0);
    WindowHandle window = Open(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    WindowHandle child =
        CreateWindow("SdlTest", "", WS_CHILD | WS_VISIBLE, 0, 5, 5, 10, 10, window);
    WindowHandle popup = Open(WS_POPUP);
    EXPECT_EQ(sdl::SdlWindowOf(hidden), nullptr);
    EXPECT_EQ(sdl::SdlWindowOf(child), nullptr);

    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    ASSERT_NE(sdlWindow, nullptr);
    int x, y, w, h;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 80, 320, 200}));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Test");
    uint32_t flags = SDL_GetWindowFlags(sdlWindow);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    uint32_t popupFlags = SDL_GetWindowFlags(sdl::SdlWindowOf(popup));
    EXPECT_TRUE(popupFlags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(popupFlags & SDL_WINDOW_RESIZABLE);

    // Changes made through the common code reach SDL.
    SetWindowText(window, "Renamed");
    MoveWindow(window, 30, 40, 200, 100, false);
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{30, 40, 200, 100}));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Renamed");
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_HIDDEN);
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN);

    DestroyWindow(window);
    EXPECT_EQ(sdl::SdlWindowOf(window), nullptr);
    EXPECT_EQ(sdl::WindowOfSdlId(SDL_GetWindowID(sdlWindow)), 0);
}

TEST_F(SdlBackend, WindowEventsBecomeMessages) {
    // A resizable one: its client area follows the SDL window's.
    WindowHandle window = Open(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);

    // Moved and sized outside: the common rectangles follow, the window hears
    // of it, and nothing is sent back to SDL (its own record stays as it was).
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 150, 60);
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 180);
    Drain();
    Rect outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ((std::vector<int>{outer.left, outer.top, client.right, client.bottom}),
              (std::vector<int>{150, 60, 300, 180}));
    EXPECT_TRUE(WasSent(WM_MOVE, 0));
    EXPECT_TRUE(WasSent(WM_SIZE, SIZE_RESTORED));
    int x, y, w, h;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 80, 320, 200}));

    // A move to where it already is says nothing.
    sent.clear();
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 150, 60);
    Drain();
    EXPECT_FALSE(WasSent(WM_MOVE, 0));

    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    Drain();
    EXPECT_TRUE(IsMinimized(window));
    EXPECT_TRUE(WasSent(WM_SIZE, SIZE_MINIMIZED));
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    Drain();
    EXPECT_FALSE(IsMinimized(window));

    // Exposed: the window is painted (WM_PAINT when the queue is empty).
    PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
    Message message{};
    ASSERT_TRUE(PeekMessage(&message, true));
    EXPECT_EQ(message.message, WM_PAINT);
    ValidateRect(window);

    // The close button: a posted close command, none while disabled.
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    std::vector<Message> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_SYSCOMMAND);
    EXPECT_EQ(posted[0].wParam, SC_CLOSE);
    EnableWindow(window, false);
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlBackend, DesktopFocusMovesTheForeground) {
    WindowHandle first = Open();
    WindowHandle second = Open();
    PushWindowEvent(first, SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_TRUE(WasSent(WM_ACTIVATE, WA_ACTIVE));
    // From one of our windows to the other: lost, then gained.
    PushWindowEvent(first, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(second, SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
    EXPECT_EQ(GetForegroundWindow(), second);
    // A loss by a window that is not the foreground one changes nothing.
    PushWindowEvent(first, SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_EQ(GetForegroundWindow(), second);
    PushWindowEvent(second, SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_EQ(GetForegroundWindow(), 0);
}

TEST_F(SdlBackend, KeysBecomeKeyMessages) {
    WindowHandle window = Open();
    PushKey(window, true, SDL_SCANCODE_A);
    PushKey(window, true, SDL_SCANCODE_A, 0, true);
    PushKey(window, false, SDL_SCANCODE_A);
    PushKey(window, true, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(window, true, SDL_SCANCODE_X, KMOD_LALT);
    PushKey(window, true, SDL_SCANCODE_RCTRL, KMOD_RCTRL);
    PushKey(window, true, SDL_SCANCODE_AUDIOPLAY);  // no PC key: nothing
    std::vector<Message> posted = Drain();
    struct Expected {
        uint32_t message;
        uintptr_t key;
        intptr_t lParam;
    };
    const Expected expected[] = {
        {WM_KEYDOWN, 'A', 0x001E0001},         {WM_KEYDOWN, 'A', 0x401E0001},
        {WM_KEYUP, 'A', intptr_t{0xC01E0001}}, {WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {WM_SYSKEYDOWN, 'X', 0x202D0001},      {WM_KEYDOWN, VK_CONTROL, 0x011D0001},
    };
    ASSERT_EQ(posted.size(), std::size(expected));
    for (size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted[i].window, window);
        EXPECT_EQ(posted[i].message, expected[i].message);
        EXPECT_EQ(posted[i].wParam, expected[i].key);
        EXPECT_EQ(posted[i].lParam, expected[i].lParam);
    }
    // A disabled window takes no keys.
    EnableWindow(window, false);
    PushKey(window, true, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlBackend, MouseBecomesMouseMessages) {
    WindowHandle window = Open();
    PushMotion(window, 10, 20);
    PushButton(window, true, SDL_BUTTON_LEFT, 11, 21);
    PushButton(window, false, SDL_BUTTON_LEFT, 11, 21);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = IdOf(window);
    event.wheel.y = -1;  // towards the user
    event.wheel.mouseX = 12;
    event.wheel.mouseY = 22;
    SDL_PushEvent(&event);
    std::vector<Message> posted = Drain();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(posted[0].lParam, MakeLong(10, 20));
    EXPECT_EQ(posted[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(posted[1].wParam, MK_LBUTTON);
    EXPECT_EQ(posted[1].lParam, MakeLong(11, 21));
    EXPECT_EQ(posted[2].message, WM_LBUTTONUP);
    EXPECT_EQ(posted[2].wParam, 0u);
    // The wheel: -120 in the high word, the point on the desktop.
    EXPECT_EQ(posted[3].message, WM_MOUSEWHEEL);
    EXPECT_EQ(HighWord(posted[3].wParam), 0xFF88u);
    EXPECT_EQ(posted[3].lParam, MakeLong(112, 102));
    // The user moved the cursor: the common code knows where it is.
    Point cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ((std::vector<int>{cursor.x, cursor.y}), (std::vector<int>{110, 100}));
}

TEST_F(SdlBackend, TheCursorsOwnMoveIsNotReported) {
    WindowHandle window = Open();
    SetCursorPos(150, 130);      // client 50, 50
    PushMotion(window, 50, 50);  // the warp coming back
    PushMotion(window, 51, 50);  // the user
    std::vector<Message> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, MakeLong(51, 50));
}

TEST_F(SdlBackend, AScaledWindowTakesTheMouseBackIntoItsClientArea) {
    // 320 x 200 shown at twice the size: the SDL window is 640 x 400 at
    // (140, 150), where the client area now is too.
    ASSERT_TRUE(SetWindowScale(2));
    WindowHandle window = CreateWindow("SdlTest", "Scaled", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                       300, 250, 320, 200, 0);
    Drain();
    sent.clear();
    PushMotion(window, 101, 51);
    PushButton(window, true, SDL_BUTTON_LEFT, 639, 399);
    std::vector<Message> posted = Drain();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].lParam, MakeLong(50, 25));
    EXPECT_EQ(posted[1].lParam, MakeLong(319, 199));
    Point cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ((std::vector<int>{cursor.x, cursor.y}), (std::vector<int>{190, 175}));

    // The program's cursor move lands in the middle of the pixel as shown,
    // and its echo is not reported.
    SetCursorPos(150, 170);  // client 10, 20: shown at 20..21, 40..41
    PushMotion(window, 21, 41);
    EXPECT_TRUE(Drain().empty());

    // Confined to the client area: to all of the SDL window.
    Rect clip{140, 150, 460, 350};
    ClipCursor(&clip);
    const SDL_Rect* confined = SDL_GetWindowMouseRect(sdl::SdlWindowOf(window));
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ((std::vector<int>{confined->x, confined->y, confined->w, confined->h}),
              (std::vector<int>{0, 0, 640, 400}));
    ClipCursor(nullptr);
}

TEST_F(SdlBackend, CursorConfinementAndVisibilityReachSdl) {
    WindowHandle window = Open();  // client area 100..420 x 80..280
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    // SDL confines within a window: its share of the desktop rectangle, in
    // client coordinates.
    Rect clip{50, 100, 200, 400};
    ClipCursor(&clip);
    const SDL_Rect* confined = SDL_GetWindowMouseRect(sdlWindow);
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ((std::vector<int>{confined->x, confined->y, confined->w, confined->h}),
              (std::vector<int>{0, 20, 100, 180}));
    // A window shown later is confined too; one outside the rectangle is not.
    WindowHandle later = Open();
    EXPECT_NE(SDL_GetWindowMouseRect(sdl::SdlWindowOf(later)), nullptr);
    Rect elsewhere{600, 600, 700, 700};
    ClipCursor(&elsewhere);
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);
    ClipCursor(&clip);
    ClipCursor(nullptr);
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);

    ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlBackend, WaitingEndsOnAnEventOrTheTimeOut) {
    Open();
    uint32_t start = SDL_GetTicks();
    EXPECT_FALSE(WaitMessage(60));
    EXPECT_GE(SDL_GetTicks() - start, 60u);

    WindowHandle window = Open();
    PushKey(window, true, SDL_SCANCODE_SPACE);
    start = SDL_GetTicks();
    EXPECT_TRUE(WaitMessage(5000));
    EXPECT_LT(SDL_GetTicks() - start, 1000u);
}

// The input devices read what the pump feeds them. They are bound to the
// window in the background, so that the desktop's focus plays no part here.
class SdlInput : public SdlBackend {
  protected:
    void SetUp() override {
        SdlBackend::SetUp();
        window = Open();
        system = CreateInputSystem();
        ASSERT_NE(system, nullptr);
        keyboard = Device(InputDeviceKind::Keyboard);
        mouse = Device(InputDeviceKind::Mouse);
        ASSERT_EQ(SetBufferSize(mouse, 32), DI_OK);
        ASSERT_EQ(Acquire(keyboard), DI_OK);
        ASSERT_EQ(Acquire(mouse), DI_OK);
    }
    void TearDown() override {
        ReleaseInputDevice(keyboard);
        ReleaseInputDevice(mouse);
        ReleaseInputSystem(system);
        SdlBackend::TearDown();
    }
    InputDevice* Device(InputDeviceKind kind) {
        InputDevice* device = CreateInputDevice(system, kind);
        EXPECT_NE(device, nullptr);
        EXPECT_EQ(SetInputCooperativeLevel(device, window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                  DI_OK);
        return device;
    }
    std::vector<MouseEvent> MouseEvents() {
        MouseEvent events[32];
        uint32_t count = 32;
        EXPECT_EQ(GetMouseData(mouse, events, &count), DI_OK);
        return std::vector<MouseEvent>(events, events + count);
    }
    void PushMotion(int x, int y, int dx, int dy) { SdlBackend::PushMotion(window, x, y, dx, dy); }
    void PushButton(bool down, uint8_t button) { SdlBackend::PushButton(window, down, button); }
    void PushWheel(int y, bool flipped) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = IdOf(window);
        event.wheel.y = y;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&event);
    }

    WindowHandle window = 0;
    InputSystem* system = nullptr;
    InputDevice* keyboard = nullptr;
    InputDevice* mouse = nullptr;
};

TEST_F(SdlInput, KeysReachTheKeyboardByInputCode) {
    PushKey(window, true, SDL_SCANCODE_ESCAPE);
    PushKey(window, true, SDL_SCANCODE_RCTRL, KMOD_RCTRL);
    PushKey(window, true, SDL_SCANCODE_KP_ENTER);
    PushKey(window, true, SDL_SCANCODE_UP);
    PushKey(window, true, SDL_SCANCODE_KP_8);  // Num Lock off: still the keypad's own code
    PushKey(window, true, SDL_SCANCODE_SPACE);
    PushKey(window, false, SDL_SCANCODE_SPACE);
    PushKey(window, true, SDL_SCANCODE_AUDIOPLAY);  // no PC key
    Drain();
    uint8_t keys[256];
    ASSERT_EQ(GetKeyboardState(keyboard, keys), DI_OK);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code) {
        if (keys[code] != 0) {
            EXPECT_EQ(keys[code], 0x80) << code;
            down.push_back(code);
        }
    }
    // Space went down and up again since the last read: down in this read only.
    EXPECT_EQ(down, (std::vector<int>{0x01, 0x39, 0x48, 0x9C, 0x9D, 0xC8}));

    // A window under a message box takes no key messages, but the keyboard
    // still hears the keys.
    EnableWindow(window, false);
    PushKey(window, false, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Drain().empty());
    ASSERT_EQ(GetKeyboardState(keyboard, keys), DI_OK);
    EXPECT_EQ(keys[0x01], 0);
    EXPECT_EQ(keys[0x39], 0);
}

TEST_F(SdlInput, TheMouseGetsMotionWheelAndThreeButtons) {
    PushMotion(20, 30, 3, -2);
    PushWheel(1, false);
    PushWheel(2, true);  // a flipped wheel turned away is a turn towards the user
    PushButton(true, SDL_BUTTON_LEFT);
    PushButton(true, SDL_BUTTON_RIGHT);
    PushButton(true, SDL_BUTTON_MIDDLE);
    PushButton(true, SDL_BUTTON_X1);  // no such button on the device
    PushButton(false, SDL_BUTTON_LEFT);
    Drain();
    struct Expected {
        uint32_t offset;
        int32_t data;
    };
    const Expected expected[] = {
        {DIMOFS_X, 3},          {DIMOFS_Y, -2},         {DIMOFS_Z, 120},        {DIMOFS_Z, -240},
        {DIMOFS_BUTTON0, 0x80}, {DIMOFS_BUTTON1, 0x80}, {DIMOFS_BUTTON2, 0x80}, {DIMOFS_BUTTON0, 0},
    };
    std::vector<MouseEvent> events = MouseEvents();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].offset, expected[i].offset);
        EXPECT_EQ(static_cast<int32_t>(events[i].data), expected[i].data);
    }
}

TEST_F(SdlInput, TheProgramsOwnCursorMoveIsNoMotion) {
    SetCursorPos(150, 130);      // client 50, 50
    PushMotion(50, 50, 30, 20);  // the move coming back
    PushMotion(52, 50, 2, 0);    // the user
    Drain();
    std::vector<MouseEvent> events = MouseEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset, DIMOFS_X);
    EXPECT_EQ(events[0].data, 2u);
}

}  // namespace
