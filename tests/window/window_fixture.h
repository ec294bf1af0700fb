// A test with the runtime started on a fresh headless desktop of 1024 x 768,
// and helpers to open windows and take their events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/windows/windows.h"
#include "runtime/window/window.h"
#include "runtime/window/window_internal.h"
#include "tests/runtime_fixture.h"

class WindowTest : public RuntimeTest {
  protected:
    using Codes = std::vector<int32_t>;
    static constexpr int32_t kDesktopWidth = 1024;
    static constexpr int32_t kDesktopHeight = 768;
    // What a caption adds to the client area, across and down.
    static constexpr int32_t kFrameWidth = 2 * headless::kFrameBorder;
    static constexpr int32_t kFrameHeight = headless::kFrameTop + headless::kFrameBorder;

    WindowTest() : RuntimeTest(kDesktopWidth, kDesktopHeight) {}

    // Every event that is pending now, in order (bounded, in case of a loop).
    Codes Events() {
        Codes codes;
        while (int32_t code = PollWindowEvent()) {
            codes.push_back(code);
            if (codes.size() > 100) {
                ADD_FAILURE() << "events never run dry";
                break;
            }
        }
        return codes;
    }

    // Opens window `number` (a captioned 200 x 100 one at 10, 20) and takes the
    // events of its opening.
    platform::WindowHandle Open(intptr_t number = 0, uint32_t flags = 0,
                                platform::WindowHandle parent = 0) {
        intptr_t result = OpenWindow(number, 10, 20, 200, 100, "test", flags, parent);
        Events();
        return number == AutoNumber ? WindowHandleOf(result) : result;
    }

    static platform::Rect WindowRectOf(platform::WindowHandle window) {
        platform::Rect rect{};
        platform::GetWindowRect(window, &rect);
        return rect;
    }
    static std::string ClassOf(platform::WindowHandle window) {
        char name[64];
        platform::GetClassName(window, name, sizeof name);
        return name;
    }
};

inline intptr_t DefaultOnly(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// A visible child window (a stand-in for a control) with its own class and
// procedure, by default the default procedure alone.
inline platform::WindowHandle MakeChild(platform::WindowHandle parent, int32_t id,
                                        uint32_t style = platform::WS_TABSTOP,
                                        const char* className = "TestChild",
                                        platform::WindowProc procedure = DefaultOnly) {
    if (!platform::IsWindowClassRegistered(className))
        platform::RegisterWindowClass(className, procedure, 0);
    platform::WindowHandle child = platform::CreateWindow(
        className, "", platform::WS_CHILD | platform::WS_VISIBLE | style, 0, 0, 0, 20, 20, parent);
    platform::SetWindowId(child, id);
    return child;
}
