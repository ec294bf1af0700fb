// window_system: what the common window code offers its backends, and what its
// own files (windows.cpp, messages.cpp, cursor.cpp) share.
//
// The runtime never includes this: it sees windows.h only. A backend uses it
// to ask whether the queue has anything to deliver, to report what the user
// did outside (the cursor moved) and, for tests, to make windows of another
// program and to start afresh. Depends on: windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle, Point, Rect

namespace platform {

// ---- For backends ----

// Whether PeekMessage would find something now (a queued message, or a
// visible window that needs painting), without pumping the backend.
bool MessagesPending();

// Marks a window as one of another program: it reports these ids, is never
// the program's active window and makes the program lose the focus when it
// becomes the foreground window.
void SetWindowProgram(WindowHandle window, uint32_t threadId, uint32_t processId);

// The user moved the real cursor: GetCursorPos follows (the backend is not
// told back).
void DesktopCursorMoved(Point position);
// The real cursor went off the program's windows, where its moves are not
// reported: the next SetCursorPos moves it, wherever it is thought to be.
void DesktopCursorLeft();

struct CursorState {
    int32_t displayCount;  // shown while >= 0
    Point position;
    bool confined;
    Rect clip;  // meaningful while confined
    int32_t shape;
};
CursorState GetCursorState();

// From now on CreateWindow fails (true) or works again. For tests.
void RefuseWindowCreation(bool refuse);

// Forgets every window, class, accelerator table, queued message, key state,
// activation and cursor setting, without sending anything: the procedures of
// the forgotten windows may belong to code that has already ended. For tests.
void ResetWindowSystem();

// ---- Between the common files ----

// A visible window that needs painting (the oldest first), 0 for none.
WindowHandle NextWindowToPaint();
// Drops the posted messages of a window that is going away.
void DiscardPostedMessages(WindowHandle window);
// Empties the queue and forgets key states and accelerator tables.
void ResetMessages();
void ResetCursor();

}  // namespace platform
