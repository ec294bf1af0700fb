// windows: windows, the message queue, cursor, focus and message boxes.
//
// A small window system of our own with the behaviour the runtime relies on:
// windows have a class (name, procedure, style), a procedure that can be
// replaced and called through, properties (name to value), a parent or owner,
// style bits, visible and enabled flags, outer and client rectangles in
// desktop coordinates. One message queue serves the one thread; messages use
// the usual desktop message numbers, which are the runtime's event vocabulary.
// The state of all windows and the queue is common code; the backend (see
// backend.h) realises shown windows, turns outside events into messages and
// shows message boxes. Depends on: backend.h.
#pragma once

#include <cstdint>

namespace platform {

// A window handle; 0 is no window.
using WindowHandle = intptr_t;
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);

struct Point {
    int32_t x;
    int32_t y;
};

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Message numbers.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NOTIFY = 0x004E;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
constexpr uint32_t WM_CTLCOLORLISTBOX = 0x0134;
constexpr uint32_t WM_CTLCOLORBTN = 0x0135;
constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_MDIDESTROY = 0x0221;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_WTSSESSION_CHANGE = 0x02B1;
constexpr uint32_t WM_USER = 0x0400;

// wParam values.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;
constexpr uintptr_t SC_SIZE = 0xF000;
constexpr uintptr_t SC_MOVE = 0xF010;
constexpr uintptr_t SC_MINIMIZE = 0xF020;
constexpr uintptr_t SC_CLOSE = 0xF060;
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t WTS_SESSION_LOCK = 0x7;
constexpr uintptr_t WTS_SESSION_UNLOCK = 0x8;

// Style bits.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr uint32_t WS_MAXIMIZE = 0x01000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr uint32_t CS_DBLCLKS = 0x0008;

// ShowWindow commands.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOWMAXIMIZED = 3;
constexpr int32_t SW_MAXIMIZE = 3;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_RESTORE = 9;

// A window's position where the system chooses it.
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000);

// Virtual-key codes (those the runtime names; the backend maps every key).
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;  // Alt
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_LSHIFT = 0xA0;
constexpr int32_t VK_RSHIFT = 0xA1;
constexpr int32_t VK_LCONTROL = 0xA2;
constexpr int32_t VK_RCONTROL = 0xA3;
constexpr int32_t VK_LMENU = 0xA4;
constexpr int32_t VK_RMENU = 0xA5;

// Message box flags (low nibble: the buttons) and answers.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_CANCELTRYCONTINUE = 0x6;
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;
constexpr int32_t IDTRYAGAIN = 10;
constexpr int32_t IDCONTINUE = 11;

// System metrics.
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXBORDER = 5;
constexpr int32_t SM_CYBORDER = 6;
constexpr int32_t SM_CXMINTRACK = 34;
constexpr int32_t SM_CYMINTRACK = 35;
constexpr int32_t SM_CXEDGE = 45;
constexpr int32_t SM_CYEDGE = 46;
constexpr int32_t SM_CXMAXTRACK = 59;
constexpr int32_t SM_CYMAXTRACK = 60;
constexpr int32_t SM_CXMAXIMIZED = 61;
constexpr int32_t SM_CYMAXIMIZED = 62;

// Cursor shapes.
constexpr int32_t IDC_ARROW = 32512;
constexpr int32_t IDC_SIZENWSE = 32642;
constexpr int32_t IDC_SIZENESW = 32643;
constexpr int32_t IDC_SIZEWE = 32644;
constexpr int32_t IDC_SIZENS = 32645;
constexpr int32_t IDC_SIZEALL = 32646;

struct Message {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t time;  // tick count when posted
};

// Packing helpers for wParam and lParam.
constexpr uint32_t LowWord(uintptr_t value) {
    return static_cast<uint32_t>(value & 0xFFFF);
}
constexpr uint32_t HighWord(uintptr_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}
constexpr intptr_t MakeLong(int32_t low, int32_t high) {
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                                      (static_cast<uint32_t>(high) << 16)));
}

// ---- Classes and windows ----

// Registers a window class; false when the name is taken.
bool RegisterWindowClass(const char* name, WindowProc procedure, uint32_t classStyle);
// Removes a class; false when it does not exist or a window still uses it.
bool UnregisterWindowClass(const char* name);
bool IsWindowClassRegistered(const char* name);

// Creates a window of a registered class; x, y, width and height are the outer
// rectangle (x or y CW_USEDEFAULT: the system chooses). With WS_CHILD, `parent`
// is the parent and x, y are relative to its client area; otherwise `parent`
// is the owner. Sends WM_CREATE; shows the window when WS_VISIBLE is set.
// Returns 0 when the class does not exist or WM_CREATE answers -1.
WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                          uint32_t exStyle, int32_t x, int32_t y, int32_t width, int32_t height,
                          WindowHandle parent);
// Destroys the window and its children (children first in reverse creation
// order), sending WM_DESTROY to each; releases capture, focus and activation
// that it held. Posted messages to it are discarded. False for no window.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

bool SetWindowText(WindowHandle window, const char* text);
// Copies at most capacity - 1 bytes and a zero; returns the length copied.
int32_t GetWindowText(WindowHandle window, char* buffer, int32_t capacity);
int32_t GetClassName(WindowHandle window, char* buffer, int32_t capacity);

// Properties: a name to a non-zero value. Set replaces; Remove returns the old
// value (0 when there was none).
bool SetProp(WindowHandle window, const char* name, intptr_t value);
intptr_t GetProp(WindowHandle window, const char* name);
intptr_t RemoveProp(WindowHandle window, const char* name);

// The parent of a child window, 0 for a top-level window.
WindowHandle GetParent(WindowHandle window);
// The owner of a top-level window, 0 when it has none.
WindowHandle GetOwner(WindowHandle window);
uint32_t GetWindowStyle(WindowHandle window);
uint32_t GetWindowExStyle(WindowHandle window);
void SetWindowStyle(WindowHandle window, uint32_t style);
// The control identifier of a child window.
int32_t GetWindowId(WindowHandle window);
void SetWindowId(WindowHandle window, int32_t id);

// The procedure: replacing it returns the previous one (subclassing).
WindowProc GetWindowProc(WindowHandle window);
WindowProc SetWindowProc(WindowHandle window, WindowProc procedure);
intptr_t CallWindowProc(WindowProc procedure, WindowHandle window, uint32_t message,
                        uintptr_t wParam, intptr_t lParam);

// SW_ commands; returns whether the window was visible before. Showing sends
// WM_SHOWWINDOW; maximising sizes the window to the desktop and minimising
// sends WM_SIZE with SIZE_MINIMIZED.
bool ShowWindow(WindowHandle window, int32_t command);
bool IsWindowVisible(WindowHandle window);  // itself and every parent visible
bool IsMinimized(WindowHandle window);
// Returns whether the window was disabled before; sends WM_ENABLE on a change.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

// Outer rectangle in desktop coordinates; client rectangle from 0,0.
bool GetWindowRect(WindowHandle window, Rect* rect);
bool GetClientRect(WindowHandle window, Rect* rect);
// Converts points between a window's client coordinates and the desktop (or
// another window's client coordinates; 0 is the desktop).
void MapWindowPoints(WindowHandle from, WindowHandle to, Point* points, int32_t count);
bool ClientToScreen(WindowHandle window, Point* point);
bool ScreenToClient(WindowHandle window, Point* point);
// Moves and sizes the outer rectangle (child windows: in the parent's client
// coordinates); sends WM_MOVE and WM_SIZE when they change.
bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint);
// Grows a client rectangle to the outer rectangle of a window of that style.
bool AdjustWindowRect(Rect* rect, uint32_t style, uint32_t exStyle);
// The desktop size, the frame sizes and the tracking limits (SM_ values).
int32_t GetSystemMetrics(int32_t index);
// Whether windows are redrawn while dragged (they always are here).
bool DragFullWindows();
// How large the program's fixed-size windows are shown on the desktop: each
// pixel of their client areas as scale x scale desktop pixels (1 to 8), or 0
// (the start) for the backend's choice: 2 on a high-density display, else 1.
// The window's own geometry stays as the program made it; the desktop may
// resize such a window, and its picture then fills it with the aspect kept.
// Windows shown from then on take it. False, and no change, outside 0 to 8.
bool SetWindowScale(int32_t scale);
int32_t GetWindowScale();
constexpr int32_t kMaxWindowScale = 8;

// Marks the client area for repainting (a WM_PAINT comes from the queue when
// it is empty of other messages); with erase, WM_ERASEBKGND is sent first.
bool InvalidateRect(WindowHandle window, bool erase);
bool ValidateRect(WindowHandle window);
// The repaint bracket of a WM_PAINT handler: validates the window and sends
// WM_ERASEBKGND when it needs erasing.
void BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window);

// Top-level windows, most recently activated first then in creation order.
using WindowVisitor = bool (*)(WindowHandle window, intptr_t user);  // false stops
void EnumWindows(WindowVisitor visitor, intptr_t user);
// Every descendant, depth first, children in creation order.
void EnumChildWindows(WindowHandle parent, WindowVisitor visitor, intptr_t user);
bool IsChild(WindowHandle parent, WindowHandle window);  // any depth

// ---- Activation, focus, capture ----

// The active window is a top-level window of this program; it is the
// foreground window while the program has the desktop's focus.
WindowHandle GetActiveWindow();
// Activates a top-level window: WM_ACTIVATE (WA_INACTIVE) is sent to the old
// one, then WM_ACTIVATE (WA_ACTIVE) to the new one (lParam: the other one).
// The keyboard focus follows: to the new window unless it already holds it in
// one of its children, to none when no window is active. Showing a top-level
// window (SW_SHOW, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_RESTORE) activates it.
// Returns the old one.
WindowHandle SetActiveWindow(WindowHandle window);
WindowHandle GetForegroundWindow();
// Activates the window and makes it the foreground window.
bool SetForegroundWindow(WindowHandle window);
// The backend's report that the desktop gave the program's window the focus
// (or took it away: window 0, or a window of another program, which becomes
// the foreground window): foreground and activation follow, with WM_ACTIVATE
// sent as above. While the program lacks the focus, activating one of its
// windows does not make it the foreground window.
void DesktopFocusChanged(WindowHandle window);
WindowHandle GetFocus();
// Sends WM_KILLFOCUS and WM_SETFOCUS; returns the previous focus.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetCapture();
// Returns the previous capture; a window losing the capture gets
// WM_CAPTURECHANGED.
WindowHandle SetCapture(WindowHandle window);
bool ReleaseCapture();

// Threads and processes: the program runs on one thread; windows that tests
// make for another program report other ids.
uint32_t CurrentThreadId();
uint32_t CurrentProcessId();
uint32_t GetWindowThreadId(WindowHandle window);
uint32_t GetWindowProcessId(WindowHandle window);

// ---- Messages ----

// Appends a message to the queue; false for a window that does not exist (0
// posts a thread message).
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure at once and returns its result.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the next message without waiting (after a pump of the backend's
// events); removes it when asked. A window that needs painting yields WM_PAINT
// when nothing else is queued.
bool PeekMessage(Message* message, bool remove);
// Waits for the next message and removes it; false for WM_QUIT.
bool GetMessage(Message* message);
// Waits up to `milliseconds` (-1: without limit) for a message; true when one
// is there. Does not remove it.
bool WaitMessage(int32_t milliseconds);
// Key messages are already complete here: returns whether it is a key message.
bool TranslateMessage(const Message* message);
// Calls the procedure of the message's window; 0 for a thread message.
intptr_t DispatchMessage(const Message* message);
// The default handling: WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; WM_CLOSE
// destroys the window; WM_PAINT validates (erasing first when needed);
// WM_ERASEBKGND answers 1; WM_SYSCOMMAND SC_SIZE starts nothing; others 0.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// High bit (0x8000) set while the key was down as of the messages retrieved.
int16_t GetKeyState(int32_t virtualKey);

// Accelerators: a key with modifiers that becomes WM_COMMAND.
struct Accelerator {
    uint8_t flags;  // FVIRTKEY 1, FNOINVERT 2, FSHIFT 4, FCONTROL 8, FALT 16
    uint16_t key;
    uint16_t command;
};
constexpr uint8_t FVIRTKEY = 1;
constexpr uint8_t FNOINVERT = 2;
constexpr uint8_t FSHIFT = 4;
constexpr uint8_t FCONTROL = 8;
constexpr uint8_t FALT = 16;
using AcceleratorTable = intptr_t;  // 0 is none
AcceleratorTable CreateAcceleratorTable(const Accelerator* entries, int32_t count);
bool DestroyAcceleratorTable(AcceleratorTable table);
// For WM_KEYDOWN/WM_SYSKEYDOWN matching an entry (key and exactly its
// modifiers): sends WM_COMMAND (command | 1 << 16, 0) to the window and
// returns true.
bool TranslateAccelerator(WindowHandle window, AcceleratorTable table, const Message* message);

// ---- Cursor ----

// Display counter: the cursor shows while it is >= 0. Returns the new count.
int32_t ShowCursor(bool show);
bool GetCursorPos(Point* point);
// Moves the cursor; no mouse motion comes back from this move.
bool SetCursorPos(int32_t x, int32_t y);
// Confines the cursor to a desktop rectangle; null frees it.
bool ClipCursor(const Rect* rect);
// Sets the cursor's shape (IDC_ values); returns the previous shape.
int32_t SetCursor(int32_t shape);

// ---- Message box ----

// A modal box with the text, the title and the buttons of the flags' low
// nibble; returns the answer (IDOK ...), 0 when no box can be shown.
int32_t MessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags);

}  // namespace platform
