// backend: the few functions a backend supplies to the common platform code.
//
// Everything that is plain memory and plain C++ (windows and the message
// queue, surfaces, device contexts, the mixer) is common code. A backend only
// touches the outside world: platform/sdl/ with SDL2, platform/headless/ with
// nothing at all, for tests. Exactly one backend is linked into a program.
#pragma once

#include <cstdint>

#include "platform/windows.h"  // WindowHandle, Rect, Point

namespace platform::backend {

// Moves pending outside events into the message queue (and the input
// devices). When the queue is empty and `waitMilliseconds` is not 0, waits up
// to that long (-1: without limit) for an outside event first. The common code
// asks for a wait only when nothing is queued and no window needs painting
// (see MessagesPending in window_system.h). PeekMessage, GetMessage and
// WaitMessage pump themselves: a backend must not call them from here.
void PumpEvents(int32_t waitMilliseconds);

// What the outside shows of a window (visible, title, rectangle, style,
// enabled) may have changed: create, update or remove its outside
// counterpart. A shown top-level window has one; hidden and child windows
// need none.
void WindowChanged(WindowHandle window);
// The window is being destroyed: drop its outside counterpart.
void WindowDestroyed(WindowHandle window);

// The frame around the client area of a top-level window of this style: how
// far the outer rectangle reaches beyond the client rectangle on each side.
Rect FrameInsets(uint32_t style, uint32_t exStyle);
// The desktop's size in pixels.
int32_t DesktopWidth();
int32_t DesktopHeight();

// Shows a modal message box (buttons by the flags' low nibble: 0 OK, 1 OK and
// Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel,
// 6 Cancel/Try again/Continue); Return picks the first button, Escape No or
// Cancel. Returns the answer (IDOK ...), 0 when no box can be shown.
int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags);

// The cursor: shown or hidden, moved (no motion comes back from the move),
// confined to a desktop rectangle (null frees it), its shape (IDC_ values).
void ShowCursor(bool visible);
void MoveCursor(Point position);
void ConfineCursor(const Rect* rect);
void SetCursorShape(int32_t shape);

}  // namespace platform::backend
