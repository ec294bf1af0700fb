// backend: the few functions a backend supplies to the common platform code.
//
// Everything that is plain memory and plain C++ (windows and the message
// queue, surfaces, device contexts, the mixer) is common code. A backend only
// touches the outside world: platform/sdl/ with SDL2, platform/headless/ with
// nothing at all, for tests. Exactly one backend is linked into a program.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

#include "platform/display/display.h"  // PixelFormat
#include "platform/windows/windows.h"  // WindowHandle, Rect, Point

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

// ---- Display ----

// Pixels in memory handed to the backend to show: the first pixel of the top
// row, the bytes from one row to the next, the size and the format. Valid only
// during the call.
struct PixelRegion {
    const uint8_t* pixels;
    int32_t pitch;
    int32_t width;
    int32_t height;
    PixelFormat format;
};

// The desktop's pixel format: the format of a windowed screen's surfaces;
// bits 0 when there is no display at all.
PixelFormat DesktopPixelFormat();
// The format of a full screen of `bits` per pixel; false for a depth the
// backend cannot show.
bool FullScreenPixelFormat(int32_t bits, PixelFormat* format);
// Shows the pixels in the window's client area with their top-left corner at
// `clientPosition`; they lie inside the client area (the common code cut
// them). The rest of the client area keeps what it showed.
void ShowInWindow(WindowHandle window, const PixelRegion& pixels, Point clientPosition);
// Memory that a window can show without copying it first, where the backend
// has such memory (an X server's shared memory); a surface whose pixels a
// window shows every frame lives in it. `handle` is the backend's own.
struct SharedPixels {
    uint8_t* pixels;
    uintptr_t handle;
};
// At least `bytes` bytes of such memory, zeroed, for pictures in `format`
// whose rows are `pitch` bytes apart, to be shown in `window` (and windows
// like it); false when the backend has none for them.
bool AllocateSharedPixels(WindowHandle window, const PixelFormat& format, int32_t pitch,
                          size_t bytes, SharedPixels* shared);
void FreeSharedPixels(const SharedPixels& shared);
// As ShowInWindow, for pixels that lie in `shared`: shown from where they
// are. False when the window cannot show them that way now (it is scaled,
// full screen, shown through a renderer, or gone); nothing was shown then.
bool ShowSharedPixels(WindowHandle window, const SharedPixels& shared, const PixelRegion& pixels,
                      Point clientPosition);
// Makes the window the full screen: borderless, covering the desktop, showing
// a width x height picture scaled up with its aspect kept (black bars), the
// cursor hidden. The desktop's mode is never changed. Asked again for the
// same window (a new mode, or a recovery), only the size changes. False when
// it cannot.
bool EnterFullScreen(WindowHandle window, int32_t width, int32_t height);
// The window stops being the full screen; the desktop gets its cursor back.
void LeaveFullScreen(WindowHandle window);
// Shows the whole pixels on the window's full screen: scaled to the desktop
// with nearest pixels and the aspect kept, black bars around. The picture
// stays up for RefreshesPerFrame (refresh.h) of the display's refreshes:
// waited for by the display where its presents wait for the refresh,
// otherwise by the clock (WaitForRefreshes).
void ShowFullScreen(WindowHandle window, const PixelRegion& pixels);

// ---- Audio ----

// Starts the audio output: from now on, until CloseAudioOutput, the backend
// has MixAudio (audio_system.h) fill every block it outputs, kMixRate stereo
// 16-bit frames, from a thread of its own or from the test. When the real
// output cannot be had, a silent one that keeps the same pace will do. False
// only when there is no output at all.
bool OpenAudioOutput();
void CloseAudioOutput();
// Keeps MixAudio from running (one under way ends first) until
// UnlockAudioOutput. Held briefly: the output is waiting.
void LockAudioOutput();
void UnlockAudioOutput();

}  // namespace platform::backend
