// window: numbered windows, their shared window procedure and event queue,
// and message boxes.
//
// Windows are objects of the window library's table, named by number (or
// AutoNumber). They share one procedure, WindowProcedure, which turns desktop
// messages into window events: some are queued (move, size, repaint, close,
// activation), some are immediate (menu, control, tray, drop) and every other
// retrieved message is reported by its own number. The game pulls one event
// per call with PollWindowEvent. Depends on: core (object tables, heaps, node
// lists), platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle

// Flags of OpenWindow beyond the style bits.
constexpr uint32_t WindowCentred = 0x00000001;          // on the desktop
constexpr uint32_t WindowCentredOnParent = 0x00000002;  // or on the active window
constexpr uint32_t WindowInvisible = 0x10000000;
constexpr uint32_t WindowMaximised = 0x01000000;
// A position that lets the system choose, when no centring bit is set.
constexpr int32_t DefaultWindowPosition = -65535;

// Window event codes.
constexpr int32_t WindowMovedEvent = 3;
constexpr int32_t WindowSizedEvent = 5;
constexpr int32_t RedrawEvent = 15;
constexpr int32_t WindowClosedEvent = 16;
constexpr int32_t ControlEvent = 13100;
constexpr int32_t MenuEvent = 13101;
constexpr int32_t TrayIconEvent = 13102;
constexpr int32_t WindowActivatedEvent = 13104;
constexpr int32_t WindowDropEvent = 13105;
constexpr int32_t ControlDropEvent = 13106;

// Start and end routines, in the order of the program's start-up and end.
void StartCommonControls();
void StartControlLibrary();
void StartWindowLibrary();
void EndWindowLibrary();

// Opens a window with a client area of width x height. Returns the window
// handle for an explicit number, the new number for AutoNumber, 0 on failure.
intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title, uint32_t flags, platform::WindowHandle parent = 0);
// The same with the flags of a captioned window with a system menu.
intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title);
void RemoveWindow(intptr_t number);
platform::WindowHandle WindowHandleOf(intptr_t number);
// How large fixed-size windows opened from now on show on the desktop: each
// pixel as scale x scale (1 to 8), or 0 for the desktop's choice (twice on a
// high-density display). Their client areas keep the size they were opened
// with. 0 for a scale out of range, which changes nothing.
int32_t SetWindowScale(int32_t scale);

// Events: 0 when none came within the time-out (0: do not wait, -1: wait
// without limit).
int32_t FetchWindowEvent(int32_t timeoutMilliseconds);
int32_t PollWindowEvent();
int32_t WaitForWindowEvent();
// Details of the last event.
intptr_t EventWindow();  // its window's number, -1 for none
int32_t EventType();
int32_t EventId();
uintptr_t EventWParam();
intptr_t EventLParam();
// What a drop event handed over; valid until the next retrieval.
const void* EventData();

intptr_t WindowProcedure(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);

// A modal box; every other visible window of the program is disabled while it
// is up. Returns the answer (IDYES 6, IDNO 7, ...), 0 when none can be shown.
int32_t ShowMessageBox(const char* title, const char* text, uint32_t flags);
int32_t ShowMessage(const char* title, const char* text);
