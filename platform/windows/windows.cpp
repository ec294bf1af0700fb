// windows: window classes, windows and their properties, geometry, child
// enumeration, activation, focus and capture; common to every backend.
//
// Windows live in one table keyed by handle. Handles come from a counter that
// starts well above the runtime's small object numbers, so that a handle taken
// for a number (or the reverse) shows at once, and they are never reused. A
// window's outer rectangle is kept in its parent's client coordinates (the
// desktop's for a top-level window), so children move with their parent. Any
// procedure may destroy any window, its own included, while it runs: no record
// is held across a call into a procedure; it is looked up again afterwards.
// Depends on: backend.h (frame sizes, desktop size, outside counterparts),
// window_system.h (painting and the queue's clean-up).
#include "platform/windows/windows.h"

#include <unistd.h>  // getpid, gettid

#include <algorithm>  // std::find, std::clamp, std::max
#include <cstring>    // std::memcpy
#include <map>        // the window and class tables
#include <memory>     // std::unique_ptr
#include <string>
#include <utility>  // std::pair
#include <vector>

#include "platform/backend.h"
#include "platform/system/clamp.h"  // ClampTo32
#include "platform/windows/window_system.h"

namespace platform {

namespace {

// The handle of the first window made; each CreateWindow takes the next, so the second window gets
// 0x10001. ResetWindowSystem carries the counter over rather than starting here again.
constexpr WindowHandle kFirstHandle = 0x10000;
// Where the system puts a top-level window asked for at CW_USEDEFAULT.
constexpr int32_t kDefaultPosition = 32;
// Fixed metrics, those of a classic desktop.
constexpr int32_t kBorder = 1;
// GetSystemMetrics reports these for both the horizontal and vertical border and edge; real frame
// sizes come from backend::FrameInsets, not from these constants.
constexpr int32_t kEdge = 2;
// Only reported by GetSystemMetrics: Place and MoveWindow keep a size from going negative but hold
// no window to these minimums.
constexpr int32_t kMinTrackWidth = 112;
constexpr int32_t kMinTrackHeight = 27;
// The frame that the maximum tracking size allows for.
constexpr uint32_t kResizableStyle =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// What RegisterWindowClass keeps under a name. CreateWindow copies the procedure into each new
// window, so SetWindowProc on one window leaves the class and its other windows alone. The class
// style is stored but nothing here reads it.
struct WindowClass {
    WindowProc procedure;
    uint32_t style;
};

// One window's record, owned by the table in WindowState. A pointer to it goes stale once
// DestroyWindow erases it or ResetWindowSystem replaces the table, which is why code here looks
// the record up again after every SendMessage.
struct Window {
    std::string className;
    std::string title;
    WindowProc procedure = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    // A child has a parent and no owner; a top-level window made with a parent has no parent and
    // the root of that parent as its owner.
    WindowHandle parent = 0;             // of a child window
    WindowHandle owner = 0;              // of a top-level window
    // DestroyWindow destroys these last-made first and removes a destroyed child from its parent's
    // list.
    std::vector<WindowHandle> children;  // in creation order
    // The outer rectangle, in the parent's client coordinates.
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Where restoring puts a maximised or minimised window back.
    int32_t normalX = 0, normalY = 0, normalWidth = 0, normalHeight = 0;
    // Only read and written through GetWindowId and SetWindowId.
    int32_t id = 0;
    // Searched one by one; SetProp overwrites a name already present, so each name occurs at most
    // once.
    std::vector<std::pair<std::string, intptr_t>> properties;
    // Makes NextWindowToPaint offer the window while it is visible; BeginPaint and ValidateRect
    // clear it.
    bool needsPaint = false;
    // Makes BeginPaint send a single WM_ERASEBKGND; only InvalidateRect with erase, showing the
    // window or SetWindowStyle adding WS_VISIBLE set it.
    bool needsErase = false;
    // Set as DestroyWindow starts: a second DestroyWindow on the window returns false,
    // CreateWindow refuses it as a parent and NextWindowToPaint skips it.
    bool destroying = false;
    // The creating thread and process, unless SetWindowProgram marks the window as another
    // program's; IsOurs compares only the process.
    uint32_t threadId = 0;
    uint32_t processId = 0;
};

struct WindowState {
    std::map<std::string, WindowClass> classes;
    std::map<WindowHandle, std::unique_ptr<Window>> windows;  // handle order is creation order
    // Holds top-level windows only. CreateWindow appends, BringToFront moves an activated window
    // to the head and DestroyWindow removes it.
    std::vector<WindowHandle> topLevel;  // most recently activated first, then by creation
    WindowHandle nextHandle = kFirstHandle;
    // These four name a window or 0; ForgetHandle clears each that names a window going away.
    WindowHandle active = 0;
    WindowHandle foreground = 0;
    WindowHandle focus = 0;
    WindowHandle capture = 0;
    // A program starts with the desktop's focus: its first window comes to the front.
    bool programHasFocus = true;
    bool refuseWindows = false;  // for tests: CreateWindow fails
    // SetWindowScale keeps this within 0 to kMaxWindowScale; nothing else here reads it.
    int32_t windowScale = 0;     // 0: the backend chooses
};

// The one state every function here works on; ResetWindowSystem replaces it whole, keeping only
// the handle counter.
WindowState state;

// Null for any handle not in the table. Since handles start at kFirstHandle, 0 is never found,
// which lets callers use 0 for the desktop or for none.
Window* Find(WindowHandle handle) {
    auto it = state.windows.find(handle);
    return it == state.windows.end() ? nullptr : it->second.get();
}

// A window that SetWindowProgram gave another process id fails this, so SetActiveWindow, SetFocus
// and ShowWindow never activate or focus it.
bool IsOurs(const Window* window) {
    return window->processId == CurrentProcessId();
}

bool IsChildStyle(uint32_t style) {
    return (style & WS_CHILD) != 0;
}

// A child's frame is nothing the runtime needs, and the backend only knows the
// frames of top-level windows.
Rect InsetsOf(uint32_t style, uint32_t exStyle) {
    if (IsChildStyle(style)) return Rect{0, 0, 0, 0};
    return backend::FrameInsets(style, exStyle);
}

// The top-left of the client area on the desktop; the desktop's own for 0.
Point ClientOrigin(WindowHandle handle) {
    // Recurses up the parent chain, adding each outer position and frame inset in 64 bits before
    // clamping. A top-level window at (100, 50) with insets of 4 left and 30 top gives (104, 80);
    // its frameless child at (10, 10) gives (114, 90).
    const Window* window = Find(handle);
    if (!window) return Point{0, 0};
    Point base = window->parent ? ClientOrigin(window->parent) : Point{0, 0};
    Rect insets = InsetsOf(window->style, window->exStyle);
    return Point{ClampTo32(int64_t{base.x} + window->x + insets.left),
                 ClampTo32(int64_t{base.y} + window->y + insets.top)};
}

// The outer size less the frame, never below 0: a width of 10 with insets of 8 on each side gives
// 0, not -6.
Point ClientSize(const Window* window) {
    Rect insets = InsetsOf(window->style, window->exStyle);
    return Point{
        ClampTo32(std::max<int64_t>(0, int64_t{window->width} - insets.left - insets.right)),
        ClampTo32(std::max<int64_t>(0, int64_t{window->height} - insets.top - insets.bottom))};
}

// Follows parent links while the parent still exists; owner links are not followed, so an owned
// top-level window is its own root. An unknown handle comes back unchanged.
WindowHandle Root(WindowHandle handle) {
    const Window* window = Find(handle);
    while (window && window->parent && Find(window->parent)) {
        handle = window->parent;
        window = Find(handle);
    }
    return handle;
}

void SetBits(uint32_t& style, uint32_t bits, bool on) {
    style = on ? (style | bits) : (style & ~bits);
}

// Callers only remember a window that is not in the other size state, so maximising a minimised
// window keeps the rectangle from before it was minimised.
void Remember(Window* window) {
    window->normalX = window->x;
    window->normalY = window->y;
    window->normalWidth = window->width;
    window->normalHeight = window->height;
}

// Moves and sizes the outer rectangle; WM_MOVE when it moved, WM_SIZE (of this
// kind) when it changed size or `alwaysSize` says the size state changed.
void Place(WindowHandle handle, int32_t x, int32_t y, int32_t width, int32_t height,
           uintptr_t sizeKind, bool alwaysSize) {
    Window* window = Find(handle);
    if (!window) return;
    // Clamped before comparing, so asking for width -5 on a window already 0 wide counts as no
    // change of size.
    width = std::max(width, 0);
    height = std::max(height, 0);
    bool moved = x != window->x || y != window->y;
    bool sized = width != window->width || height != window->height;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    Rect insets = InsetsOf(window->style, window->exStyle);
    // The insets and client size are taken before any message, since the WM_MOVE handler may
    // change or destroy the window; WM_SIZE reports the size as placed here.
    Point client = ClientSize(window);
    // The backend hears of the change before the window's procedure does.
    backend::WindowChanged(handle);
    // WM_MOVE reports where the client area now starts, in the parent's coordinates.
    if (moved)
        SendMessage(
            handle, WM_MOVE, 0,
            MakeLong(ClampTo32(int64_t{x} + insets.left), ClampTo32(int64_t{y} + insets.top)));
    // The WM_MOVE handler may have destroyed the window; then no WM_SIZE follows. For example, x =
    // 100 with a left inset of 4 reports 104 in WM_MOVE.
    if ((sized || alwaysSize) && IsWindow(handle))
        SendMessage(handle, WM_SIZE, sizeKind, MakeLong(client.x, client.y));
}

void Maximise(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window || (window->style & WS_MAXIMIZE)) return;
    if (!(window->style & WS_MINIMIZE)) Remember(window);
    SetBits(window->style, WS_MINIMIZE, false);
    SetBits(window->style, WS_MAXIMIZE, true);
    // A top-level window fills the desktop and a child fills its parent's client area, both placed
    // at 0, 0 with the frame inside that area.
    Point area{backend::DesktopWidth(), backend::DesktopHeight()};
    if (const Window* parent = window->parent ? Find(window->parent) : nullptr)
        area = ClientSize(parent);
    // alwaysSize makes WM_SIZE with SIZE_MAXIMIZED go out even when the rectangle already matches.
    Place(handle, 0, 0, area.x, area.y, SIZE_MAXIMIZED, true);
}

// The rectangle is left as it is: only the style bits change, and WM_SIZE reports a size of 0 by
// 0.
void Minimise(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window || (window->style & WS_MINIMIZE)) return;
    if (!(window->style & WS_MAXIMIZE)) Remember(window);
    SetBits(window->style, WS_MAXIMIZE, false);
    SetBits(window->style, WS_MINIMIZE, true);
    // Told here directly because Minimise does not go through Place.
    backend::WindowChanged(handle);
    SendMessage(handle, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Restore(WindowHandle handle) {
    Window* window = Find(handle);
    // A window in neither size state is left alone, so SW_SHOWNORMAL on it sends no WM_SIZE.
    if (!window || !(window->style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
    SetBits(window->style, WS_MAXIMIZE | WS_MINIMIZE, false);
    // Puts back the rectangle from Remember and always sends WM_SIZE with SIZE_RESTORED.
    Place(handle, window->normalX, window->normalY, window->normalWidth, window->normalHeight,
          SIZE_RESTORED, true);
}

void BringToFront(WindowHandle handle) {
    auto it = std::find(state.topLevel.begin(), state.topLevel.end(), handle);
    // Child windows are not in topLevel, so this does nothing for them.
    if (it == state.topLevel.end()) return;
    state.topLevel.erase(it);
    state.topLevel.insert(state.topLevel.begin(), handle);
}

// Moves the focus (0: to none) with WM_KILLFOCUS to the old window first.
void ChangeFocus(WindowHandle handle) {
    WindowHandle old = state.focus;
    if (old == handle) return;
    // The old window hears first, with the new one in wParam.
    if (old) SendMessage(old, WM_KILLFOCUS, static_cast<uintptr_t>(handle), 0);
    // The WM_KILLFOCUS handler may have destroyed the target; then state.focus is left as that
    // handler left it and no WM_SETFOCUS goes out.
    if (handle && !IsWindow(handle)) return;
    state.focus = handle;
    if (handle) SendMessage(handle, WM_SETFOCUS, static_cast<uintptr_t>(old), 0);
}

// Makes a top-level window of the program (or none) the active one; the focus
// goes to `focusTarget` when given, else follows as SetActiveWindow says.
void Activate(WindowHandle handle, WindowHandle focusTarget) {
    WindowHandle old = state.active;
    if (old != handle) {
        // Set before any message so handlers already see the new active window through
        // GetActiveWindow.
        state.active = handle;
        if (state.programHasFocus) state.foreground = handle;
        if (handle) BringToFront(handle);
        // lParam names the other window: the new one to the old, the old one to the new.
        if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, handle);
        // The old window's handler may have activated another one.
        if (handle && state.active == handle) SendMessage(handle, WM_ACTIVATE, WA_ACTIVE, old);
        // A handler activated another window; that nested Activate has already settled the focus,
        // so nothing more is done here.
        if (state.active != handle) return;
    }
    // The focus goes to an explicit target, to none when nothing is active, or else to the window
    // itself unless it already sits on it or one of its descendants. With A active and focus on
    // A's child C, activating A again leaves the focus on C.
    if (focusTarget)
        ChangeFocus(focusTarget);
    else if (!handle)
        ChangeFocus(0);
    else if (state.focus != handle && !IsChild(handle, state.focus))
        ChangeFocus(handle);
}

// SW_HIDE, SW_MINIMIZE, SW_SHOWMINIMIZED and every other command leave activation alone.
bool ActivatesWhenShown(int32_t command) {
    return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
           command == SW_RESTORE;
}

// Truncates to capacity - 1 bytes and always terminates: "Hello" into capacity 4 gives "Hel" and
// returns 3. A null buffer or a capacity of 0 or less writes nothing and returns 0.
int32_t CopyOut(const std::string& text, char* buffer, int32_t capacity) {
    if (!buffer || capacity <= 0) return 0;
    size_t length = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return static_cast<int32_t>(length);
}

// Depth first, each child before its own children: a parent with children A (itself with A1) and B
// yields A, A1, B.
void CollectDescendants(const Window* window, std::vector<WindowHandle>& out) {
    for (WindowHandle child : window->children) {
        out.push_back(child);
        if (const Window* record = Find(child)) CollectDescendants(record, out);
    }
}

// Forgets a handle that went away wherever the state still names it.
void ForgetHandle(WindowHandle handle) {
    // Clears the references without sending any message.
    if (state.active == handle) state.active = 0;
    if (state.foreground == handle) state.foreground = 0;
    if (state.focus == handle) state.focus = 0;
    if (state.capture == handle) state.capture = 0;
}

}  // namespace

// ---- Classes and windows ----

bool RegisterWindowClass(const char* name, WindowProc procedure, uint32_t classStyle) {
    if (!name || !*name || !procedure) return false;
    // emplace keeps the first registration of a name, so registering it again returns false and
    // changes nothing.
    return state.classes.emplace(name, WindowClass{procedure, classStyle}).second;
}

bool UnregisterWindowClass(const char* name) {
    if (!name) return false;
    auto it = state.classes.find(name);
    if (it == state.classes.end()) return false;
    // Refused while any window of the class is still in the table, including one in the middle of
    // being destroyed.
    for (const auto& [handle, window] : state.windows)
        if (window->className == it->first) return false;
    state.classes.erase(it);
    return true;
}

bool IsWindowClassRegistered(const char* name) {
    return name && state.classes.count(name) != 0;
}

WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                          uint32_t exStyle, int32_t x, int32_t y, int32_t width, int32_t height,
                          WindowHandle parent) {
    // Every check before the handle is taken returns 0 without using up a handle.
    if (!className || state.refuseWindows) return 0;
    auto windowClass = state.classes.find(className);
    if (windowClass == state.classes.end()) return 0;
    bool child = IsChildStyle(style);
    WindowHandle owner = 0;
    if (child) {
        const Window* parentWindow = Find(parent);
        // A child needs an existing parent that is not being destroyed.
        if (!parentWindow || parentWindow->destroying) return 0;
    } else if (parent) {
        if (!Find(parent)) return 0;
        // The owner is the root of the given parent: passing child C of top-level T makes T the
        // owner.
        owner = Root(parent);
        parent = 0;
    }
    // Either coordinate at CW_USEDEFAULT resets both: a child to 0, 0, a top-level window to
    // kDefaultPosition; width and height are taken as given.
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        x = y = child ? 0 : kDefaultPosition;
    }

    auto window = std::make_unique<Window>();
    window->className = windowClass->first;
    window->title = title ? title : "";
    window->procedure = windowClass->second.procedure;
    // Visibility and the size state are reached through ShowWindow below.
    window->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    window->exStyle = exStyle;
    window->parent = parent;
    window->owner = owner;
    window->x = x;
    window->y = y;
    // Negative sizes become 0.
    window->width = std::max(width, 0);
    window->height = std::max(height, 0);
    // The restore rectangle starts as the creation rectangle.
    Remember(window.get());
    window->threadId = CurrentThreadId();
    window->processId = CurrentProcessId();

    WindowHandle handle = state.nextHandle++;
    state.windows.emplace(handle, std::move(window));
    // Child windows join their parent's list, top-level windows the end of topLevel.
    if (child)
        Find(parent)->children.push_back(handle);
    else
        state.topLevel.push_back(handle);

    // -1 from WM_CREATE destroys the new window, so its procedure still gets WM_DESTROY, and the
    // call returns 0.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // The original style's bits choose the command, since the stored style had them removed; the
    // WM_CREATE handler may have destroyed the window.
    if (IsWindow(handle) && (style & WS_VISIBLE)) {
        int32_t command = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                          : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                  : SW_SHOW;
        ShowWindow(handle, command);
    }
    // Showing sends messages whose handlers may destroy the window.
    return IsWindow(handle) ? handle : 0;
}

bool DestroyWindow(WindowHandle handle) {
    Window* window = Find(handle);
    // The flag makes a nested DestroyWindow on this window, from one of its own handlers, return
    // false.
    if (!window || window->destroying) return false;
    window->destroying = true;

    // A copy, because each child's destruction removes it from this list.
    std::vector<WindowHandle> children = window->children;
    // The last-made child goes first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyWindow(*it);

    // A window losing the capture is told so, also when it goes away; the
    // active and focus windows simply stop being so.
    if (state.capture == handle) {
        state.capture = 0;
        SendMessage(handle, WM_CAPTURECHANGED, 0, 0);
    }
    ForgetHandle(handle);
    SendMessage(handle, WM_DESTROY, 0, 0);
    ForgetHandle(handle);  // the handler may have named it again
    // The backend hears after the window's procedure has had WM_DESTROY.
    backend::WindowDestroyed(handle);

    // WM_DESTROY's handler may have called ResetWindowSystem, which empties the table.
    window = Find(handle);
    if (!window) return true;  // a handler forgot every window
    if (Window* parent = window->parent ? Find(window->parent) : nullptr) {
        auto& siblings = parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), handle);
        if (it != siblings.end()) siblings.erase(it);
    }
    auto top = std::find(state.topLevel.begin(), state.topLevel.end(), handle);
    if (top != state.topLevel.end()) state.topLevel.erase(top);
    // Windows it owned lose their owner, and any remaining child keeps working as a parentless
    // window.
    for (auto& [other, record] : state.windows) {
        if (record->owner == handle) record->owner = 0;
        if (record->parent == handle) record->parent = 0;  // a child that outlives its parent
    }
    // Frees the record; messages still queued for the handle are dropped next so none is delivered
    // to it.
    state.windows.erase(handle);
    DiscardPostedMessages(handle);
    return true;
}

bool IsWindow(WindowHandle handle) {
    return Find(handle) != nullptr;
}

// A null text stores an empty title; the window's procedure gets no message, only the backend is
// told.
bool SetWindowText(WindowHandle handle, const char* text) {
    Window* window = Find(handle);
    if (!window) return false;
    window->title = text ? text : "";
    backend::WindowChanged(handle);
    return true;
}

// An unknown handle copies an empty string and returns 0.
int32_t GetWindowText(WindowHandle handle, char* buffer, int32_t capacity) {
    const Window* window = Find(handle);
    return CopyOut(window ? window->title : std::string(), buffer, capacity);
}

int32_t GetClassName(WindowHandle handle, char* buffer, int32_t capacity) {
    const Window* window = Find(handle);
    return CopyOut(window ? window->className : std::string(), buffer, capacity);
}

bool SetProp(WindowHandle handle, const char* name, intptr_t value) {
    Window* window = Find(handle);
    if (!window || !name) return false;
    for (auto& property : window->properties) {
        if (property.first == name) {
            property.second = value;
            return true;
        }
    }
    window->properties.emplace_back(name, value);
    return true;
}

intptr_t GetProp(WindowHandle handle, const char* name) {
    const Window* window = Find(handle);
    if (!window || !name) return 0;
    for (const auto& property : window->properties)
        if (property.first == name) return property.second;
    return 0;
}

// Returns the removed value, or 0 when the name is absent, which reads the same as a stored 0.
intptr_t RemoveProp(WindowHandle handle, const char* name) {
    Window* window = Find(handle);
    if (!window || !name) return 0;
    auto& properties = window->properties;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it->first == name) {
            intptr_t value = it->second;
            properties.erase(it);
            return value;
        }
    }
    return 0;
}

WindowHandle GetParent(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->parent : 0;
}

WindowHandle GetOwner(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->owner : 0;
}

uint32_t GetWindowStyle(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->style : 0;
}

uint32_t GetWindowExStyle(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->exStyle : 0;
}

void SetWindowStyle(WindowHandle handle, uint32_t style) {
    Window* window = Find(handle);
    if (!window) return;
    // Whether a window is a child is settled when it is made.
    style = (style & ~WS_CHILD) | (window->style & WS_CHILD);
    if ((style & WS_VISIBLE) && !(window->style & WS_VISIBLE)) {
        window->needsPaint = true;
        window->needsErase = true;
    }
    window->style = style;
    backend::WindowChanged(handle);
}

int32_t GetWindowId(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->id : 0;
}

void SetWindowId(WindowHandle handle, int32_t id) {
    if (Window* window = Find(handle)) window->id = id;
}

WindowProc GetWindowProc(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->procedure : nullptr;
}

WindowProc SetWindowProc(WindowHandle handle, WindowProc procedure) {
    Window* window = Find(handle);
    // A null procedure is refused; the previous one is returned for chaining through
    // CallWindowProc.
    if (!window || !procedure) return nullptr;
    WindowProc previous = window->procedure;
    window->procedure = procedure;
    return previous;
}

intptr_t CallWindowProc(WindowProc procedure, WindowHandle handle, uint32_t message,
                        uintptr_t wParam, intptr_t lParam) {
    // The handle is passed through without being looked up, so this calls the procedure even for a
    // window no longer in the table.
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

bool ShowWindow(WindowHandle handle, int32_t command) {
    Window* window = Find(handle);
    if (!window) return false;
    // The return value is the visibility before the call.
    bool wasVisible = (window->style & WS_VISIBLE) != 0;
    // Every command other than SW_HIDE shows the window, SW_MINIMIZE included.
    bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SetBits(window->style, WS_VISIBLE, show);
        // A window that comes into view paints itself.
        if (show) window->needsPaint = window->needsErase = true;
        backend::WindowChanged(handle);
        // Sent only when visibility actually changes, before any change of size state.
        SendMessage(handle, WM_SHOWWINDOW, show ? 1 : 0, 0);
    }
    switch (command) {
        case SW_SHOWMAXIMIZED:
            Maximise(handle);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            Minimise(handle);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            Restore(handle);
            break;
        default:
            break;  // SW_HIDE, SW_SHOW and the rest keep the size state
    }
    // The WM_SHOWWINDOW and WM_SIZE handlers may have destroyed the window.
    window = Find(handle);
    // Only a top-level window of this process is activated.
    if (window && ActivatesWhenShown(command) && !IsChildStyle(window->style) && IsOurs(window))
        Activate(handle, 0);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle handle) {
    const Window* window = Find(handle);
    if (!window) return false;
    // Every ancestor must have WS_VISIBLE too: a child with its own bit set under a hidden parent
    // is not visible. Owners are not consulted.
    for (; window; window = window->parent ? Find(window->parent) : nullptr)
        if (!(window->style & WS_VISIBLE)) return false;
    return true;
}

bool IsMinimized(WindowHandle handle) {
    const Window* window = Find(handle);
    return window && (window->style & WS_MINIMIZE);
}

bool EnableWindow(WindowHandle handle, bool enable) {
    Window* window = Find(handle);
    if (!window) return false;
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // The return value is the previous disabled state; a window already in the requested state
    // gets no message. Enabling an enabled window returns false at once.
    if (wasDisabled != enable) return wasDisabled;
    SetBits(window->style, WS_DISABLED, !enable);
    backend::WindowChanged(handle);
    SendMessage(handle, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle handle) {
    const Window* window = Find(handle);
    return window && !(window->style & WS_DISABLED);
}

// ---- Geometry ----

bool GetWindowRect(WindowHandle handle, Rect* rect) {
    const Window* window = Find(handle);
    if (!window || !rect) return false;
    // Desktop coordinates: the parent's client origin plus the outer position. A 50 by 20 child at
    // (10, 10) under a client origin of (104, 80) gives {114, 90, 164, 110}.
    Point base = ClientOrigin(window->parent);
    int64_t left = int64_t{base.x} + window->x;
    int64_t top = int64_t{base.y} + window->y;
    *rect = Rect{ClampTo32(left), ClampTo32(top), ClampTo32(left + window->width),
                 ClampTo32(top + window->height)};
    return true;
}

bool GetClientRect(WindowHandle handle, Rect* rect) {
    const Window* window = Find(handle);
    if (!window || !rect) return false;
    Point size = ClientSize(window);
    *rect = Rect{0, 0, size.x, size.y};
    return true;
}

void MapWindowPoints(WindowHandle from, WindowHandle to, Point* points, int32_t count) {
    if (!points || count <= 0) return;
    // A non-zero handle that is not a window leaves the points unchanged; 0 stands for the
    // desktop.
    if ((from && !IsWindow(from)) || (to && !IsWindow(to))) return;
    Point a = ClientOrigin(from);
    Point b = ClientOrigin(to);
    // The offset is the difference of the two client origins: from a window with origin (114, 90)
    // to the desktop, (5, 5) becomes (119, 95).
    int64_t dx = int64_t{a.x} - b.x;
    int64_t dy = int64_t{a.y} - b.y;
    for (int32_t i = 0; i < count; ++i) {
        points[i].x = ClampTo32(points[i].x + dx);
        points[i].y = ClampTo32(points[i].y + dy);
    }
}

bool ClientToScreen(WindowHandle handle, Point* point) {
    if (!point || !IsWindow(handle)) return false;
    MapWindowPoints(handle, 0, point, 1);
    return true;
}

bool ScreenToClient(WindowHandle handle, Point* point) {
    if (!point || !IsWindow(handle)) return false;
    MapWindowPoints(0, handle, point, 1);
    return true;
}

bool MoveWindow(WindowHandle handle, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint) {
    const Window* window = Find(handle);
    if (!window) return false;
    // The size state is not changed: a maximised window keeps WS_MAXIMIZE and reports
    // SIZE_MAXIMIZED after being moved.
    uintptr_t kind = (window->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // alwaysSize is false, so WM_SIZE goes out only when the size changed.
    Place(handle, x, y, width, height, kind, false);
    // Repainting also asks for the background to be erased.
    if (repaint) InvalidateRect(handle, true);
    return true;
}

bool AdjustWindowRect(Rect* rect, uint32_t style, uint32_t exStyle) {
    if (!rect) return false;
    // Grows a client rectangle by the frame insets: {0, 0, 200, 100} with insets of 4, 30, 4 and 4
    // gives {-4, -30, 204, 104}. A child style has no insets and leaves it unchanged.
    Rect insets = InsetsOf(style, exStyle);
    rect->left = ClampTo32(int64_t{rect->left} - insets.left);
    rect->top = ClampTo32(int64_t{rect->top} - insets.top);
    rect->right = ClampTo32(int64_t{rect->right} + insets.right);
    rect->bottom = ClampTo32(int64_t{rect->bottom} + insets.bottom);
    return true;
}

int32_t GetSystemMetrics(int32_t index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXMAXIMIZED:
            return backend::DesktopWidth();
        case SM_CYSCREEN:
        case SM_CYMAXIMIZED:
            return backend::DesktopHeight();
        case SM_CXBORDER:
        case SM_CYBORDER:
            return kBorder;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kEdge;
        case SM_CXMINTRACK:
            return kMinTrackWidth;
        case SM_CYMINTRACK:
            return kMinTrackHeight;
        // The desktop size plus the frame a resizable window with caption and system menu would
        // have on both sides.
        case SM_CXMAXTRACK: {
            Rect frame = backend::FrameInsets(kResizableStyle, 0);
            return ClampTo32(int64_t{backend::DesktopWidth()} + frame.left + frame.right);
        }
        case SM_CYMAXTRACK: {
            Rect frame = backend::FrameInsets(kResizableStyle, 0);
            return ClampTo32(int64_t{backend::DesktopHeight()} + frame.top + frame.bottom);
        }
        default:
            // Any index not listed gives 0.
            return 0;
    }
}

bool DragFullWindows() {
    return true;
}

bool SetWindowScale(int32_t scale) {
    // Out-of-range scales are refused and leave the current one in place.
    if (scale < 0 || scale > kMaxWindowScale) return false;
    state.windowScale = scale;
    return true;
}

int32_t GetWindowScale() {
    return state.windowScale;
}

// ---- Painting ----

bool InvalidateRect(WindowHandle handle, bool erase) {
    Window* window = Find(handle);
    if (!window) return false;
    // Always the whole window; an erase request already pending stands even when this one passes
    // false.
    window->needsPaint = true;
    if (erase) window->needsErase = true;
    return true;
}

bool ValidateRect(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window) return false;
    // Clearing both ends the WM_PAINT that the queue keeps making up for this window.
    window->needsPaint = false;
    window->needsErase = false;
    return true;
}

void BeginPaint(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window) return;
    // Cleared before WM_ERASEBKGND, so a handler that invalidates the window again during the
    // erase keeps it needing paint.
    window->needsPaint = false;
    if (window->needsErase) {
        window->needsErase = false;
        SendMessage(handle, WM_ERASEBKGND, 0, 0);
    }
}

void EndPaint(WindowHandle) {}

WindowHandle NextWindowToPaint() {
    // The table is ordered by handle, and handles grow, so the oldest window that needs painting
    // comes first.
    for (const auto& [handle, window] : state.windows)
        if (window->needsPaint && !window->destroying && IsWindowVisible(handle)) return handle;
    return 0;
}

// ---- Enumeration ----

void EnumWindows(WindowVisitor visitor, intptr_t user) {
    if (!visitor) return;
    // A copy, so the visitor may create or destroy windows; those destroyed before their turn are
    // skipped. The order is most recently activated first, children are not visited and a visitor
    // returning false stops the walk.
    std::vector<WindowHandle> windows = state.topLevel;
    for (WindowHandle handle : windows)
        if (IsWindow(handle) && !visitor(handle, user)) return;
}

void EnumChildWindows(WindowHandle parent, WindowVisitor visitor, intptr_t user) {
    const Window* window = Find(parent);
    if (!window || !visitor) return;
    // Every descendant, not just direct children, gathered before the visitor runs, so windows
    // made during the walk are not visited.
    std::vector<WindowHandle> descendants;
    CollectDescendants(window, descendants);
    for (WindowHandle handle : descendants)
        if (IsWindow(handle) && !visitor(handle, user)) return;
}

// True for any descendant through parent links, never for the window itself or for a parent of 0.
bool IsChild(WindowHandle parent, WindowHandle handle) {
    if (!parent) return false;
    const Window* window = Find(handle);
    while (window && window->parent) {
        if (window->parent == parent) return true;
        window = Find(window->parent);
    }
    return false;
}

// ---- Activation, focus, capture ----

WindowHandle GetActiveWindow() {
    return state.active;
}

WindowHandle SetActiveWindow(WindowHandle handle) {
    WindowHandle old = state.active;
    if (handle) {
        const Window* window = Find(handle);
        if (!window || !IsOurs(window)) return 0;
        // Activation always goes to the root: activating a child activates its top-level window.
        handle = Root(handle);
    }
    // A handle of 0 deactivates and clears the focus; a refused window returns 0 above and leaves
    // activation alone.
    Activate(handle, 0);
    return old;
}

WindowHandle GetForegroundWindow() {
    return state.foreground;
}

bool SetForegroundWindow(WindowHandle handle) {
    // Accepts any existing window, including one marked as another program's.
    if (!IsWindow(handle)) return false;
    DesktopFocusChanged(handle);
    return true;
}

void DesktopFocusChanged(WindowHandle handle) {
    const Window* window = Find(handle);
    if (window && IsOurs(window)) {
        WindowHandle root = Root(handle);
        state.programHasFocus = true;
        // The root of the window becomes both foreground and active.
        state.foreground = root;
        Activate(root, 0);
    } else {
        state.programHasFocus = false;
        // Another program's window becomes the foreground, an unknown handle gives 0, and this
        // program ends up with no active window and no focus until a window of its own is
        // reported.
        state.foreground = window ? handle : 0;
        Activate(0, 0);
    }
}

WindowHandle GetFocus() {
    return state.focus;
}

WindowHandle SetFocus(WindowHandle handle) {
    WindowHandle old = state.focus;
    if (!handle) {
        ChangeFocus(0);
        return old;
    }
    const Window* window = Find(handle);
    // A window of another program is refused and returns 0, leaving the focus unchanged.
    if (!window || !IsOurs(window)) return 0;
    // Only a window of the active window can hold the focus.
    WindowHandle root = Root(handle);
    if (state.active != root)
        Activate(root, handle);
    else
        ChangeFocus(handle);
    return old;
}

WindowHandle GetCapture() {
    return state.capture;
}

WindowHandle SetCapture(WindowHandle handle) {
    if (handle && !IsWindow(handle)) return 0;
    WindowHandle old = state.capture;
    // Capturing the window that already has the capture sends nothing.
    if (old == handle) return old;
    state.capture = handle;
    // The old window is told, with the new one in lParam.
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, handle);
    return old;
}

bool ReleaseCapture() {
    // Reports success even when nothing held the capture.
    SetCapture(0);
    return true;
}

// Read once: a forked child (a death test) keeps its parent's ids, so the
// windows it inherited stay its own.
uint32_t CurrentThreadId() {
    static const uint32_t id = static_cast<uint32_t>(gettid());
    return id;
}

uint32_t CurrentProcessId() {
    static const uint32_t id = static_cast<uint32_t>(getpid());
    return id;
}

uint32_t GetWindowThreadId(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->threadId : 0;
}

uint32_t GetWindowProcessId(WindowHandle handle) {
    const Window* window = Find(handle);
    return window ? window->processId : 0;
}

// ---- For backends ----

void SetWindowProgram(WindowHandle handle, uint32_t threadId, uint32_t processId) {
    Window* window = Find(handle);
    if (!window) return;
    // Only the ids change: a window that was active or focused stays so until something else is
    // activated.
    window->threadId = threadId;
    window->processId = processId;
}

void RefuseWindowCreation(bool refuse) {
    state.refuseWindows = refuse;
}

void ResetWindowSystem() {
    // The backend drops its counterparts, but no window procedure is called.
    for (const auto& [handle, window] : state.windows) backend::WindowDestroyed(handle);
    WindowHandle next = state.nextHandle;  // handles of earlier windows never come back
    // A fresh state also restores programHasFocus, lets CreateWindow work again and puts the
    // window scale back to 0.
    state = WindowState{};
    state.nextHandle = next;
    // The queue, key states and accelerator tables, then the cursor settings, are forgotten the
    // same way.
    ResetMessages();
    ResetCursor();
}

}  // namespace platform
