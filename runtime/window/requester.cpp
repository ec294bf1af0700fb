// requester: modal message boxes. While a box is up every other visible window
// of the thread is disabled, so the box is modal for the whole program and
// not only for its owner.
#include "runtime/window/window.h"

#include "platform/windows/windows.h"        // MessageBox, EnumWindows, EnableWindow
#include "runtime/core/objects.h"            // AddNode, RemoveNode (ListHeap nodes)
#include "runtime/window/window_internal.h"  // records, state, internal routines

namespace {

using platform::WindowHandle;

struct DisabledWindow {
    uint32_t thread;
    WindowHandle window;
};

// Newest first; empty whenever no box is up.
void* disabledWindows = nullptr;

bool DisableWindow(WindowHandle window, intptr_t) {
    if (platform::GetWindowThreadId(window) != platform::CurrentThreadId()) return true;
    if (!platform::IsWindowVisible(window) || !platform::IsWindowEnabled(window)) return true;
    // The foreground window stays enabled: it owns the box.
    if (window == platform::GetForegroundWindow()) return true;
    platform::EnableWindow(window, false);
    auto* record = static_cast<DisabledWindow*>(
        AddNode(&disabledWindows, kNodeLinks + sizeof(DisabledWindow)));
    if (!record) {
        // Without a record nothing would ever enable it again.
        platform::EnableWindow(window, true);
        return true;
    }
    record->thread = platform::CurrentThreadId();
    record->window = window;
    return true;
}

}  // namespace

void* DisabledWindowList() {
    return disabledWindows;
}

void* DisableThreadWindows() {
    void* mark = disabledWindows;
    platform::EnumWindows(DisableWindow, 0);
    return mark;
}

void EnableThreadWindows(void* mark) {
    uint32_t thread = platform::CurrentThreadId();
    for (void* node = disabledWindows; node && node != mark;) {
        void* older = OlderNode(node);
        auto* record = static_cast<DisabledWindow*>(node);
        if (record->thread == thread) {
            WindowHandle window = record->window;
            RemoveNode(&disabledWindows, node);
            platform::EnableWindow(window, true);
        }
        node = older;
    }
}

WindowHandle FindOwnerWindow() {
    WindowHandle foreground = platform::GetForegroundWindow();
    if (!foreground) return 0;
    if (platform::GetWindowProcessId(foreground) != platform::CurrentProcessId()) return 0;
    return foreground;
}

int32_t ShowMessageBox(const char* title, const char* text, uint32_t flags) {
    void* mark = DisableThreadWindows();
    WindowHandle owner = FindOwnerWindow();
    int32_t answer = platform::MessageBox(owner, text ? text : "", title ? title : "", flags);
    EnableThreadWindows(mark);
    return answer;
}

int32_t ShowMessage(const char* title, const char* text) {
    return ShowMessageBox(title, text, platform::MB_OK);
}
