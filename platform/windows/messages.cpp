// messages: the thread's message queue, sending and dispatching, the default
// procedure, key state and accelerator tables; common to every backend.
//
// One queue serves the one thread. Posted messages wait in it in order.
// WM_PAINT is never queued: like a desktop, the queue makes one up for a
// window that needs painting when nothing else waits, and keeps making it up
// until the window is validated. Every retrieval first lets the backend move
// outside events in; only a retrieval that finds nothing asks it to wait.
// Depends on: backend.h (pumping), system.h (the tick count for time stamps
// and time-outs), window_system.h (what needs painting).
#include <deque>
#include <map>  // accelerator tables by handle
#include <vector>

#include "platform/backend.h"
#include "platform/system/system.h"
#include "platform/windows/window_system.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

struct MessageState {
    std::deque<Message> queue;
    bool keyDown[256] = {};
    std::map<AcceleratorTable, std::vector<Accelerator>> accelerators;
    AcceleratorTable nextAccelerator = 1;
};

MessageState messages;

bool IsKeyMessage(uint32_t message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

void SetKey(uintptr_t virtualKey, bool down) {
    bool* keys = messages.keyDown;
    keys[virtualKey & 0xFF] = down;
    // The backend may report a modifier by its side or not at all: releasing
    // the generic key releases both sides.
    if (!down && virtualKey == VK_SHIFT) keys[VK_LSHIFT] = keys[VK_RSHIFT] = false;
    if (!down && virtualKey == VK_CONTROL) keys[VK_LCONTROL] = keys[VK_RCONTROL] = false;
    if (!down && virtualKey == VK_MENU) keys[VK_LMENU] = keys[VK_RMENU] = false;
}

// Key state follows the messages as the program takes them, not the keyboard.
void NoteKeyState(const Message& message) {
    bool* keys = messages.keyDown;
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            SetKey(message.wParam, true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            SetKey(message.wParam, false);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            keys[VK_LBUTTON] = true;
            break;
        case WM_LBUTTONUP:
            keys[VK_LBUTTON] = false;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            keys[VK_RBUTTON] = true;
            break;
        case WM_RBUTTONUP:
            keys[VK_RBUTTON] = false;
            break;
        case WM_MBUTTONDOWN:
            keys[VK_MBUTTON] = true;
            break;
        case WM_MBUTTONUP:
            keys[VK_MBUTTON] = false;
            break;
        default:
            break;
    }
}

// The next message without pumping: the head of the queue, else a WM_PAINT
// made up for a window that needs it (which stays until it is validated).
bool TakeMessage(Message* message, bool remove) {
    if (!messages.queue.empty()) {
        *message = messages.queue.front();
        if (remove) {
            messages.queue.pop_front();
            NoteKeyState(*message);
        }
        return true;
    }
    if (WindowHandle window = NextWindowToPaint()) {
        *message = Message{window, WM_PAINT, 0, 0, TickCount()};
        return true;
    }
    return false;
}

}  // namespace

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window && !IsWindow(window)) return false;
    messages.queue.push_back(Message{window, message, wParam, lParam, TickCount()});
    return true;
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowProc procedure = GetWindowProc(window);
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

bool PeekMessage(Message* message, bool remove) {
    if (!message) return false;
    backend::PumpEvents(0);
    return TakeMessage(message, remove);
}

bool GetMessage(Message* message) {
    if (!message) return false;
    if (!PeekMessage(message, true)) {
        do backend::PumpEvents(-1);
        while (!TakeMessage(message, true));
    }
    return message->message != WM_QUIT;
}

bool WaitMessage(int32_t milliseconds) {
    uint32_t start = TickCount();
    backend::PumpEvents(0);
    for (;;) {
        if (MessagesPending()) return true;
        int32_t wait = -1;  // any negative time-out waits without limit
        if (milliseconds >= 0) {
            uint32_t waited = TickCount() - start;
            if (waited >= static_cast<uint32_t>(milliseconds)) return false;
            wait = milliseconds - static_cast<int32_t>(waited);
        }
        backend::PumpEvents(wait);
    }
}

bool MessagesPending() {
    return !messages.queue.empty() || NextWindowToPaint() != 0;
}

bool TranslateMessage(const Message* message) {
    return message && IsKeyMessage(message->message);
}

intptr_t DispatchMessage(const Message* message) {
    if (!message || !message->window) return 0;
    return SendMessage(message->window, message->message, message->wParam, message->lParam);
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of a system command are the desktop's own.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT:
            BeginPaint(window);
            EndPaint(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}

int16_t GetKeyState(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    const bool* keys = messages.keyDown;
    bool down = keys[virtualKey];
    if (virtualKey == VK_SHIFT) down = down || keys[VK_LSHIFT] || keys[VK_RSHIFT];
    if (virtualKey == VK_CONTROL) down = down || keys[VK_LCONTROL] || keys[VK_RCONTROL];
    if (virtualKey == VK_MENU) down = down || keys[VK_LMENU] || keys[VK_RMENU];
    return down ? INT16_MIN : 0;  // the high bit
}

void DiscardPostedMessages(WindowHandle window) {
    auto& queue = messages.queue;
    for (auto it = queue.begin(); it != queue.end();)
        it = it->window == window ? queue.erase(it) : it + 1;
}

void ResetMessages() {
    messages = MessageState{};
}

// ---- Accelerators ----

AcceleratorTable CreateAcceleratorTable(const Accelerator* entries, int32_t count) {
    if (!entries || count <= 0) return 0;
    AcceleratorTable table = messages.nextAccelerator++;
    messages.accelerators[table].assign(entries, entries + count);
    return table;
}

bool DestroyAcceleratorTable(AcceleratorTable table) {
    return messages.accelerators.erase(table) != 0;
}

bool TranslateAccelerator(WindowHandle window, AcceleratorTable table, const Message* message) {
    if (!message || !IsWindow(window)) return false;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return false;
    auto found = messages.accelerators.find(table);
    if (found == messages.accelerators.end()) return false;
    uint8_t held = (GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) |
                   (GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                   (GetKeyState(VK_MENU) < 0 ? FALT : 0);
    for (const Accelerator& entry : found->second) {
        // Entries without FVIRTKEY name characters, which key-down messages never carry.
        if (!(entry.flags & FVIRTKEY) || entry.key != message->wParam) continue;
        if ((entry.flags & (FSHIFT | FCONTROL | FALT)) != held) continue;
        // The procedure may destroy the table: nothing of it is used after the call.
        uintptr_t command = entry.command | (uintptr_t{1} << 16);
        SendMessage(window, WM_COMMAND, command, 0);
        return true;
    }
    return false;
}

}  // namespace platform
