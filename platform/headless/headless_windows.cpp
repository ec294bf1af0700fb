// windows, headless: a desktop with no window system, driven by the test.
//
// Outside events come only from the test's pump hook; message boxes answer
// from a queue; the cursor and the shown windows are records that tests read.
// A wait for messages never sleeps: a timed one advances the virtual clocks,
// and one without limit that nothing can ever end stops the program loudly,
// since a test would otherwise hang. Depends on: backend.h (what it
// implements), window_system.h (the queue's state, resetting), headless.h,
// message_box.h.
#include <cstdio>   // std::fprintf
#include <cstdlib>  // std::abort
#include <deque>
#include <set>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/windows/message_box.h"  // the box a queue-less answer comes from
#include "platform/windows/window_system.h"
#include "platform/windows/windows.h"

namespace {

using platform::WindowHandle;

constexpr int32_t kDefaultDesktopWidth = 1920;
constexpr int32_t kDefaultDesktopHeight = 1080;
constexpr const char* kOtherProgramClass = "HeadlessOtherProgram";

struct Desktop {
    int32_t width = kDefaultDesktopWidth;
    int32_t height = kDefaultDesktopHeight;
    std::function<void(int32_t)> pumpHook;
    std::deque<int32_t> answers;
    std::function<void()> boxHook;
    headless::MessageBoxRecord lastBox{0, "", "", 0};
    int32_t boxes = 0;
    std::set<WindowHandle> outside;
    headless::CursorView cursor{0, true, {0, 0}, false, {0, 0, 0, 0}, platform::IDC_ARROW, 0, 0};
};

Desktop desktop;

bool HasCounterpart(WindowHandle window) {
    return platform::IsWindow(window) && !(platform::GetWindowStyle(window) & platform::WS_CHILD) &&
           platform::IsWindowVisible(window);
}

}  // namespace

namespace platform::backend {

void PumpEvents(int32_t waitMilliseconds) {
    if (desktop.pumpHook) {
        auto hook = desktop.pumpHook;  // the hook may replace itself
        hook(waitMilliseconds);
    }
    if (waitMilliseconds == 0 || MessagesPending()) return;
    if (waitMilliseconds < 0) {
        std::fprintf(stderr,
                     "headless: the program waits for a message without limit and nothing will "
                     "ever come; post one from a pump hook\n");
        std::abort();
    }
    headless::AdvanceClocks(static_cast<uint32_t>(waitMilliseconds));
}

void WindowChanged(WindowHandle window) {
    if (HasCounterpart(window))
        desktop.outside.insert(window);
    else
        desktop.outside.erase(window);
}

void WindowDestroyed(WindowHandle window) {
    desktop.outside.erase(window);
}

Rect FrameInsets(uint32_t style, uint32_t) {
    if ((style & WS_CAPTION) != WS_CAPTION) return Rect{0, 0, 0, 0};
    using headless::kFrameBorder;
    return Rect{kFrameBorder, headless::kFrameTop, kFrameBorder, kFrameBorder};
}

int32_t DesktopWidth() {
    return desktop.width;
}

int32_t DesktopHeight() {
    return desktop.height;
}

int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags) {
    desktop.lastBox = headless::MessageBoxRecord{owner, text, title, flags};
    ++desktop.boxes;
    if (desktop.boxHook) {
        auto hook = desktop.boxHook;
        hook();
    }
    if (desktop.answers.empty()) {
        // The box as the user would find it, answered with Return.
        platform::BoxState box = platform::StartMessageBox(
            text, title, flags, platform::Rect{0, 0, desktop.width, desktop.height}, nullptr);
        platform::BoxKeyDown(box, platform::VK_RETURN, false);
        return box.answer;
    }
    int32_t answer = desktop.answers.front();
    desktop.answers.pop_front();
    return answer;
}

void ShowCursor(bool visible) {
    desktop.cursor.visible = visible;
}

void MoveCursor(Point position) {
    desktop.cursor.position = position;
    ++desktop.cursor.moves;
}

void ConfineCursor(const Rect* rect) {
    desktop.cursor.confined = rect != nullptr;
    if (rect) desktop.cursor.clip = *rect;
    ++desktop.cursor.confinements;
}

void SetCursorShape(int32_t shape) {
    desktop.cursor.shape = shape;
}

}  // namespace platform::backend

namespace headless {

void ResetWindows() {
    ResetDisplay();  // the display is part of the desktop
    platform::ResetWindowSystem();
    desktop = Desktop{};
}

void FailWindowCreation(bool fail) {
    platform::RefuseWindowCreation(fail);
}

void SetDesktopSize(int32_t width, int32_t height) {
    desktop.width = width;
    desktop.height = height;
}

void SetPumpHook(std::function<void(int32_t)> hook) {
    desktop.pumpHook = std::move(hook);
}

void QueueMessageBoxAnswer(int32_t answer) {
    desktop.answers.push_back(answer);
}

void SetMessageBoxHook(std::function<void()> hook) {
    desktop.boxHook = std::move(hook);
}

MessageBoxRecord LastMessageBox() {
    return desktop.lastBox;
}

int32_t MessageBoxCount() {
    return desktop.boxes;
}

platform::WindowHandle CreateOtherProgramWindow(const char* title) {
    if (!platform::IsWindowClassRegistered(kOtherProgramClass))
        platform::RegisterWindowClass(kOtherProgramClass, platform::DefWindowProc, 0);
    // Made hidden and shown through its style, so that nothing of ours is activated.
    WindowHandle window = platform::CreateWindow(kOtherProgramClass, title, platform::WS_CAPTION, 0,
                                                 100, 100, 400, 300, 0);
    if (!window) return 0;
    platform::SetWindowProgram(window, platform::CurrentThreadId() + 1,
                               platform::CurrentProcessId() + 1);
    platform::SetWindowStyle(window, platform::WS_CAPTION | platform::WS_VISIBLE);
    return window;
}

void GiveDesktopFocus(platform::WindowHandle window) {
    platform::DesktopFocusChanged(window);
}

std::vector<platform::WindowHandle> OutsideWindows() {
    return std::vector<platform::WindowHandle>(desktop.outside.begin(), desktop.outside.end());
}

CursorView Cursor() {
    CursorView view = desktop.cursor;
    view.displayCount = platform::GetCursorState().displayCount;
    return view;
}

}  // namespace headless
