// window_internal: the window library's records, state and internal routines.
//
// The window table's records, the event state with its queue, the resize
// loop's state, the control table, and the routines that the window procedure
// is built from. The library's own sources share them; tests reach them here.
// Hooks, brushes, controls, the tray, drops and MDI children are interfaces
// for facilities that would live on top of this library: nothing in the
// program sets them. Depends on: core (object tables), platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle, WindowProc, Accelerator, Rect, Point
#include "runtime/core/objects.h"      // ObjectTable

// Results of a handler inside the window procedure; never seen by the system.
constexpr intptr_t kNotHandled = 0xD0D0D0D1;  // let the default procedure have it
constexpr intptr_t kContinue = 0xE0E0E0E1;    // from a hook: run the library's own handling

// Private messages: the interface of the tray, control and drop facilities.
constexpr uint32_t WM_TRAYICON_NOTIFY = 12501;  // reposted as the message below
constexpr uint32_t WM_TRAYICON = 12502;         // wParam: icon id, lParam: mouse message
constexpr uint32_t WM_CONTROLEVENT = 13103;     // wParam: control id, lParam: type
constexpr uint32_t WM_WINDOWDROP = 13105;       // lParam: DropEventData
constexpr uint32_t WM_CONTROLDROP = 13106;      // wParam: control id, lParam: DropEventData
constexpr uint32_t WM_CONTROLMESSAGE = 13120;   // lParam: the control window

// Commands of the Tab and Shift+Tab accelerators.
constexpr uint16_t kFocusNextCommand = 1212;
constexpr uint16_t kFocusPreviousCommand = 1213;
// A control whose id is this reports its commands as menu events.
constexpr int32_t kMenuControlId = -10000;

// The rich-edit control's option query, and its read-only option.
constexpr uint32_t EM_GETOPTIONS = 1102;
constexpr intptr_t ECO_READONLY = 0x800;

// Window properties.
constexpr const char* kWindowIdProperty = "MX_WindowID";  // the number + 1
constexpr const char* kDropAcceptProperty = "MX_DropAccept";
constexpr const char* kControlIdProperty = "MX_ID";

// A message callback of one window or of the whole library: kContinue lets
// the library handle the message, any other result is the message's result.
using WindowHook = platform::WindowProc;
// Paints a window's background instead of the default: (device context, window).
using EraseHook = intptr_t (*)(uintptr_t deviceContext, platform::WindowHandle window);

// A brush that paints the client area when the window is erased. The drawing
// layer that would make one is above this library, so a brush carries its own
// fill and delete.
struct WindowBrush {
    void (*fill)(WindowBrush* brush, uintptr_t deviceContext, const platform::Rect& area);
    void (*destroy)(WindowBrush* brush);
};

struct WindowRecord {
    platform::WindowHandle window;        // nonzero while the number is in use
    int32_t acceleratorCount;             // 2
    platform::Accelerator* accelerators;  // ProgramHeap block
    platform::AcceleratorTable acceleratorTable;
    WindowHook hook;
    intptr_t reserved;  // -1 from opening on; not read here
    WindowBrush* backgroundBrush;
    platform::WindowHandle mdiClient;  // set: an MDI child, closed through its client
    EraseHook eraseHook;
};

// What a drop event hands over: a ProgramHeap block, with a further ProgramHeap
// block (the dropped items) in `items`. The library frees both at the start
// of the next retrieval.
struct DropEventData {
    intptr_t reserved[2];
    void* items;
};

struct EventNode {
    EventNode* next;
    int32_t code;
    intptr_t window;
};

struct EventState {
    int32_t id;             // control, menu item or tray icon id of the last such event
    intptr_t window;        // number of the last event's window, -1 for none
    int32_t type;           // detail of the last event; -1 from each retrieval's start
    int32_t immediateCode;  // set while a message is dispatched; 0 for none
    uintptr_t wParam;       // of the last raw event
    intptr_t lParam;
    EventNode* head;
    EventNode* tail;
    WindowHook libraryHook;
    DropEventData* data;  // of the last drop event
};

// The sizing limits a window may change through WM_GETMINMAXINFO.
struct MinMaxInfo {
    platform::Point reserved;
    platform::Point maxSize;
    platform::Point maxPosition;
    platform::Point minTrackSize;
    platform::Point maxTrackSize;
};

// Resize edges (and corners), 0 while none is chosen.
constexpr int32_t kEdgeLeft = 1;
constexpr int32_t kEdgeRight = 2;
constexpr int32_t kEdgeTop = 3;
constexpr int32_t kEdgeTopLeft = 4;
constexpr int32_t kEdgeTopRight = 5;
constexpr int32_t kEdgeBottom = 6;
constexpr int32_t kEdgeBottomLeft = 7;
constexpr int32_t kEdgeBottomRight = 8;

struct SizingState {
    bool active;
    bool restoreCursor;  // sizing began from the system menu: put the cursor back after
    platform::Point savedCursor;
    platform::Rect rect;       // being built
    platform::Rect startRect;  // at the start
    int32_t edge;
    MinMaxInfo limits;
    platform::WindowHandle window;  // the window being sized
};

// A control facility's class: how its controls handle the messages that their
// parent hands them.
using ControlMessageHandler = intptr_t (*)(struct ControlRecord* control,
                                           platform::WindowHandle parent, uint32_t message,
                                           uintptr_t wParam, intptr_t lParam);
struct ControlClass {
    ControlMessageHandler handleMessage;
};

struct ControlRecord {
    platform::WindowHandle window;  // nonzero while the id is in use
    const ControlClass* controlClass;
    intptr_t data[6];
};

// The control library's state block: twenty fields, zero-filled, laid out
// for the child-control facilities, which are not part of this system. Only
// the default font and the scratch block are used here. The reserved fields
// keep the other fields' places, and start-up still gives the sixth the
// value 10 those facilities expect, so that the block is as they would find
// it; nothing here reads it.
struct ControlLibraryState {
    intptr_t reserved1[2];
    intptr_t defaultFont;
    void* scratch;  // 40 bytes from the ProgramHeap
    intptr_t reserved5;
    intptr_t reserved6;  // 10 from start-up
    intptr_t reserved7[14];
};

// The stock object number of the default GUI font.
constexpr intptr_t kDefaultGuiFont = 17;

// The library's tables and state; null before its start and after its end.
ObjectTable* WindowTable();
EventState* WindowEvents();
SizingState* WindowSizing();
ObjectTable* ControlTable();
ControlLibraryState* ControlLibrary();

// Appends an event unless it repeats the last one queued.
void QueueWindowEvent(int32_t code, intptr_t window);
// The accelerator table for the window, or 0 (an editable rich-edit control
// with the focus keeps a plain Tab).
platform::AcceleratorTable FindAcceleratorTable(platform::WindowHandle window);
// Moves the focus to the next or previous tab-stop control of the active
// window, wrapping around.
void MoveFocus(bool forward);
// Hands a message to the control library's handler of that control window;
// kNotHandled when there is none.
intptr_t DispatchToControl(platform::WindowHandle control, platform::WindowHandle parent,
                           uint32_t message, uintptr_t wParam, intptr_t lParam);
// The library's own resize loop; kNotHandled for messages it does not take.
intptr_t HandleSizingMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
// Drops the queued events and the pending drop data (at the library's end).
void ClearWindowEvents();

// Around a message box: disables every visible, enabled top-level window of
// the thread but the foreground one, and enables them again afterwards.
// DisableThreadWindows returns a mark for EnableThreadWindows, which enables
// only the windows disabled since that mark (so a nested box leaves the outer
// box's windows disabled).
void* DisableThreadWindows();
void EnableThreadWindows(void* mark);
// The foreground window when it belongs to this program, else 0.
platform::WindowHandle FindOwnerWindow();
// The head of the disabled-window list (empty whenever no box is up).
void* DisabledWindowList();

// A notification's header, the lParam of WM_NOTIFY.
struct NotifyHeader {
    platform::WindowHandle from;
    uintptr_t id;
    uint32_t code;
};
