// sdl_messagebox: the modal message box, in an SDL window of its own.
//
// The common code lays the box out, draws it and answers the user's keys and
// mouse (message_box.h); this file only realises it: a window of the box's
// size centred on its owner or on the desktop, marked as a dialog (and as
// modal for its owner) for the window manager, showing the picture through
// the window's surface: its own framebuffer, so that no renderer has to
// start, where the video driver has one. SDL's own
// message box is not used: its X11 box needs the X core fonts, which many
// machines lack, and it would look different from desktop to desktop. While
// the box is up, the events of the program's other windows go through the
// usual translation (their input is dropped there: they are disabled).
// Depends on: SDL2, message_box.h, backend.h, sdl_backend.h, sdl_keys.h.
#include <SDL.h>
#include <errno.h>  // program_invocation_short_name

#include <cstdio>  // std::fprintf
#include <vector>  // the picture

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/windows/message_box.h"

namespace platform::sdl {

namespace {

// The usable part of the desktop of the owner's display, or of the first one.
Rect DesktopArea(SDL_Window* owner) {
    int display = owner != nullptr ? SDL_GetWindowDisplayIndex(owner) : 0;
    SDL_Rect bounds{};
    if (display < 0 || (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
                        SDL_GetDisplayBounds(display, &bounds) != 0)) {
        return Rect{0, 0, backend::DesktopWidth(), backend::DesktopHeight()};
    }
    return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Rect WindowArea(SDL_Window* window) {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    return Rect{x, y, x + width, y + height};
}

SDL_Window* CreateBoxWindow(const char* title, const Rect& frame, SDL_Window* owner) {
    // A dialog: the window manager gives it no maximise button, and keeps it
    // above its owner.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    SDL_Window* window = SDL_CreateWindow(title, frame.left, frame.top, frame.right - frame.left,
                                          frame.bottom - frame.top, SDL_WINDOW_HIDDEN);
    SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    if (window != nullptr && owner != nullptr) SDL_SetWindowModalFor(window, owner);
    return window;
}

// Shows the box's picture in its window; false when the window has no
// pixels to show it with.
bool Present(SDL_Window* window, const BoxState& box, std::vector<uint32_t>& pixels) {
    const Rect& frame = box.layout.frame;
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    DrawMessageBox(box, pixels.data(), width);
    // The window's own framebuffer where it has one (StartVideo).
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    // A desktop may have made the window another size: what fits is shown.
    int shownWidth = width < surface->w ? width : surface->w;
    int shownHeight = height < surface->h ? height : surface->h;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    int converted =
        SDL_ConvertPixels(shownWidth, shownHeight, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(window) == 0;
}

// The window an event is for; 0 for events of no window.
uint32_t WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
    }
}

// Feeds one event of the box's window to the box; true when its picture
// changed.
bool FeedBox(BoxState& box, const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    BoxCloseRequested(box);
                    return false;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            KeyCode code = KeyFromScancode(key.scancode, (key.mod & KMOD_NUM) != 0);
            return BoxKeyDown(box, code.virtualKey, (key.mod & KMOD_SHIFT) != 0);
        }
        case SDL_MOUSEMOTION:
            return BoxMouseMove(box, Point{event.motion.x, event.motion.y});
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            return BoxMouseDown(box, Point{event.button.x, event.button.y});
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            return BoxMouseUp(box, Point{event.button.x, event.button.y});
        default:
            return false;
    }
}

// Runs the box until it has its answer; 0 when it cannot go on.
int32_t RunBox(SDL_Window* window, BoxState& box) {
    const Rect& frame = box.layout.frame;
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.right - frame.left) *
                                 static_cast<size_t>(frame.bottom - frame.top));
    uint32_t id = SDL_GetWindowID(window);
    bool changed = true;
    while (box.answer == 0) {
        if (changed && !Present(window, box, pixels)) return 0;
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) return 0;
        if (WindowIdOf(event) == id) {
            changed = FeedBox(box, event);
        } else {
            changed = false;
            TranslateEvent(event);
        }
    }
    return box.answer;
}

// A message that no box could show still reaches the user who started the
// program from a terminal.
void SayInstead(const char* title, const char* text) {
    std::fprintf(stderr, "%s: %s: %s (no message box: %s)\n", program_invocation_short_name, title,
                 text, SDL_GetError());
}

}  // namespace

}  // namespace platform::sdl

namespace platform::backend {

int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags) {
    if (ButtonsOfFlags(flags).count == 0) return 0;
    // Without a display there is no box; that was said when video failed.
    if (!sdl::StartVideo()) return 0;
    SDL_Window* ownerWindow = sdl::SdlWindowOf(owner);
    Rect ownerArea{};
    if (ownerWindow != nullptr) ownerArea = sdl::WindowArea(ownerWindow);
    BoxState box = StartMessageBox(text, title, flags, sdl::DesktopArea(ownerWindow),
                                   ownerWindow != nullptr ? &ownerArea : nullptr);
    SDL_Window* window = sdl::CreateBoxWindow(title, box.layout.frame, ownerWindow);
    if (window == nullptr) {
        sdl::SayInstead(title, text);
        return 0;
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    int32_t answer = sdl::RunBox(window, box);
    if (answer == 0) sdl::SayInstead(title, text);
    SDL_DestroyWindow(window);
    return answer;
}

}  // namespace platform::backend
