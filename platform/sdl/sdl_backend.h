// sdl backend internals: what its files share.
//
// Video starts on first need (a window to show, a message box, the desktop's
// size). Each shown top-level window has an SDL window; the other files find it
// here. Every SDL event passes through TranslateEvent, the one place where the
// outside becomes messages and input device data. Each SDL window has a
// renderer that shows the display's pixels in it. Depends on: SDL2,
// windows.h.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/sdl_view.h"     // View
#include "platform/windows/windows.h"  // WindowHandle, Point, Rect

namespace platform::sdl {

// Starts SDL's video and event subsystems once, on a real display only
// (never on SDL's off-screen or dummy drivers, unless the user named one to
// SDL); false when there is none, which has then been said on stderr. A
// failure is remembered: there is no display to come back.
bool StartVideo();
bool VideoStarted();

// Whether `directory` holds a device node whose name begins with `prefix`
// (a GPU's render node in /dev/dri, a sound card's in /dev/snd).
bool HasDeviceNode(const char* directory, const char* prefix);

// The SDL window of a shown runtime window, null when it has none.
SDL_Window* SdlWindowOf(WindowHandle window);
// Any SDL window of ours, null when none is shown.
SDL_Window* AnySdlWindow();
// Whether the display's connection is known to hold no input: on X11,
// nothing queued and nothing to read once what we sent is flushed (sdl_x11.cpp).
// False where that cannot be told: SDL must then fetch.
bool DisplayQuiet();
// The runtime window behind an SDL window id, 0 when it is none of ours.
WindowHandle WindowOfSdlId(uint32_t windowId);
// The desktop position of a runtime window's client area as SDL last
// reported or was told it.
Point ClientOrigin(WindowHandle window);
// How a runtime window's client area shows in its SDL window when that is
// not one to one (a fixed-size window at a scale, or made larger by the
// desktop); false when it is. Mouse positions within the SDL window are
// mapped back through it.
bool ScaledView(WindowHandle window, View* view);

// A window event of SDL for one of our windows: moved, resized, minimised,
// restored, exposed, closed, focus gained or lost.
void HandleWindowEvent(WindowHandle window, const SDL_WindowEvent& event);
// A mouse motion that the last MoveCursor caused, and so must not be reported.
bool IsWarpEcho(Point desktopPosition, uint32_t timestamp);

// Turns one SDL event into messages; true when anything was delivered.
bool TranslateEvent(const SDL_Event& event);

// Game pads (sdl_pads.cpp): started with video, when SDL can have them; their
// events feed the common pad code and deliver no message.
void StartPads();
bool TranslatePadEvent(const SDL_Event& event);
// Reads the open pads' buttons and sticks without the rest of SDL's fetch.
void UpdateOpenPads();

// Shows or hides SDL's cursor as the common code and the full screen want it.
void ApplyCursorVisibility();
// Tells SDL again where and how large a window is, as last reported or told:
// after the full screen, whose place and size were not the window's own.
void ResyncMirror(WindowHandle window);

// Presenting (sdl_display.cpp). A renderer for a new SDL window, made while
// it is still hidden; and its end, before the window is destroyed.
void AttachPresenter(WindowHandle window, SDL_Window* sdl);
void DetachPresenter(WindowHandle window);
// Shows the window's last picture again, placed anew: its SDL window changed
// size.
void Repaint(WindowHandle window);
// From EnterFullScreen to LeaveFullScreen: the cursor stays hidden.
bool FullScreenOpen();
// Whether the window shows its client area one to one in its own memory (no
// renderer, no scaling, not the full screen): shared pixels (sdl_xshm.cpp)
// may then be shown in it.
bool ShowsOneToOne(WindowHandle window);

}  // namespace platform::sdl
