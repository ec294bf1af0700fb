/// \file
/// window: numbered windows, their shared window procedure and event queue,
/// and message boxes.
///
/// Windows are objects of the window library's table, named by number (or
/// AutoNumber). They share one procedure, WindowProcedure, which turns desktop
/// messages into window events: some are queued (move, size, repaint, close,
/// activation), some are immediate (menu, control, tray, drop) and every other
/// retrieved message is reported by its own number. The game pulls one event
/// per call with PollWindowEvent. Depends on: core (object tables, heaps, node
/// lists), platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle

/// \name Flags of OpenWindow
/// Beyond the window style bits (platform::WS_CAPTION, platform::WS_SYSMENU,
/// ...), which may be or-ed in: centred on the desktop, or on the parent or
/// the active window; opened invisible; opened maximised.
///@{
constexpr uint32_t WindowCentred = 0x00000001;  ///< a flag of OpenWindow
constexpr uint32_t WindowCentredOnParent = 0x00000002;
constexpr uint32_t WindowInvisible = 0x10000000;
constexpr uint32_t WindowMaximised = 0x01000000;
///@}
/// The style of a window with a caption and a system menu (its close
/// button): platform::WS_CAPTION | platform::WS_SYSMENU.
constexpr uint32_t WindowTitled = 0x00C80000;
/// A position that lets the system choose, when no centring bit is set.
constexpr int32_t DefaultWindowPosition = -65535;

/// \name Window event codes
/// What FetchWindowEvent returns: a window moved (3), resized (5), to be
/// redrawn (15) or closed by the user (16); a child control (13100), a menu
/// item (13101) or the tray icon (13102) used; a window activated (13104);
/// files dropped on a window (13105) or on a control (13106). Any other
/// message the program's windows received comes as its own number.
///@{
constexpr int32_t WindowMovedEvent = 3;  ///< a window event code
constexpr int32_t WindowSizedEvent = 5;
constexpr int32_t RedrawEvent = 15;
constexpr int32_t WindowClosedEvent = 16;
constexpr int32_t ControlEvent = 13100;
constexpr int32_t MenuEvent = 13101;
constexpr int32_t TrayIconEvent = 13102;
constexpr int32_t WindowActivatedEvent = 13104;
constexpr int32_t WindowDropEvent = 13105;
constexpr int32_t ControlDropEvent = 13106;
///@}

/// \name Start and end routines
/// StartProgram calls the start routines, EndProgram the end routine; a
/// program does not call them itself.
///@{
void StartCommonControls();  ///< a step of the runtime's start or end
void StartControlLibrary();
void StartWindowLibrary();
void EndWindowLibrary();
///@}

/// Opens a window with a client area of width x height. Returns the window
/// handle for an explicit number, the new number for AutoNumber, 0 on failure.
intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title, uint32_t flags, platform::WindowHandle parent = 0);
/// The same with the flags of a captioned window with a system menu.
intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title);
/// Closes the window and frees its number; nothing for a number that names no
/// window.
void RemoveWindow(intptr_t number);
/// The window's handle, for OpenWindowedScreen; 0 for a number that names no
/// window.
platform::WindowHandle WindowHandleOf(intptr_t number);
/// How large fixed-size windows opened from now on show on the desktop: each
/// pixel as scale x scale (1 to 8), or 0 for the desktop's choice (twice on a
/// high-density display). Their client areas keep the size they were opened
/// with. 1 when set; 0 for a scale out of range, which changes nothing.
int32_t SetWindowScale(int32_t scale);

/// Takes the next event of the program's windows: handles what the desktop
/// sent meanwhile and returns its code (see the window event codes), 0 when
/// none came within the time-out (0: do not wait, -1: wait without limit).
int32_t FetchWindowEvent(int32_t timeoutMilliseconds);
/// FetchWindowEvent without waiting: the frame loop's call.
int32_t PollWindowEvent();
/// FetchWindowEvent waiting without limit.
int32_t WaitForWindowEvent();
/// The window of the last event: its number, -1 for none.
intptr_t EventWindow();
/// The last event's kind of use: for a control, its notification code; for
/// a posted event, what it carried. -1 before the window library started.
int32_t EventType();
/// The control, menu item or tray icon of the last event, by its number.
int32_t EventId();
/// The last event's message parameters as the desktop gave them (0 before
/// the window library started).
uintptr_t EventWParam();
/// \copydoc EventWParam
intptr_t EventLParam();
/// What a drop event handed over; valid until the next retrieval.
const void* EventData();

/// The procedure that every window of the library shares: turns the
/// desktop's messages into window events and returns what the desktop
/// expects of each. Called by the platform layer, not by programs.
intptr_t WindowProcedure(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);

/// A modal box; every other visible window of the program is disabled while it
/// is up. Returns the answer (IDYES 6, IDNO 7, ...), 0 when none can be shown.
int32_t ShowMessageBox(const char* title, const char* text, uint32_t flags);
/// ShowMessageBox with an OK button only (platform::MB_OK).
int32_t ShowMessage(const char* title, const char* text);
