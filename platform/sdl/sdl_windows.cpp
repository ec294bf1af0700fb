// sdl_windows: starting video on a real display, SDL windows for the
// runtime's shown top-level windows, the desktop's metrics and the real
// cursor.
//
// The common window code holds every window's state; an SDL window only
// mirrors a shown top-level window. Each mirror remembers what SDL was last
// told or last reported (title, client position and size, shown, minimised),
// so that an update that SDL itself caused is not echoed back to it, and a
// change the user made outside (moving, sizing, minimising) reaches the common
// state through the public calls.
//
// A fixed-size window with a frame (no WS_THICKFRAME) keeps its client area
// as the program made it, while the desktop may size its SDL window freely:
// the picture then fills the SDL window with the aspect kept (sdl_view.h),
// and the SDL window opens at the window scale (GetWindowScale, or 2 on a
// high-density display), centred where the client area would have been.
// Depends on: SDL2, windows.h, window_system.h, backend.h, sdl_view.h.
#include <SDL.h>
#include <errno.h>  // program_invocation_short_name

#include <cstdio>  // std::fprintf
#include <string>  // the mirrored title, the reasons for no display
#include <vector>  // the mirrors

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/windows/window_system.h"  // DesktopFocusChanged, DesktopCursorLeft
#include "platform/windows/windows.h"

namespace platform::sdl {

namespace {

enum class VideoState { NotTried, Started, Failed };

struct Mirror {
    WindowHandle window;
    SDL_Window* sdl;
    uint32_t id;
    std::string title;
    int x, y;           // client area on the desktop
    int width, height;  // client area
    // 0: the SDL window is the client area. Otherwise the picture is scaled
    // into the SDL window, which opened at that scale and is viewWidth x
    // viewHeight now.
    int scale;
    int viewWidth, viewHeight;
    bool shown;
    bool minimised;
    bool resizable;
    bool bordered;
};

struct CursorWish {
    bool visible = true;
    bool confined = false;
    Rect clip{};
    int32_t shape = IDC_ARROW;
    // A warp's own motion, to be swallowed when it arrives.
    bool warpPending = false;
    Point warpTarget{};
    uint32_t warpTime = 0;
};

struct State {
    VideoState video = VideoState::NotTried;
    std::vector<Mirror> mirrors;
    // The decoration sizes, fixed at the first question: the common code
    // derives every client area from its outer rectangle with them, so an
    // answer that changed later would resize every window. They are the
    // sizes of a decorated window shown by then, or none (which is what a
    // display without a window manager has anyway).
    bool insetsFixed = false;
    Rect insets{};
    CursorWish cursor;
    SDL_Cursor* cursors[SDL_NUM_SYSTEM_CURSORS] = {};
};

State state;

// How long a warp's motion may take to come back before it is forgotten.
constexpr uint32_t kWarpEchoMilliseconds = 250;

Mirror* FindMirror(WindowHandle window) {
    for (Mirror& mirror : state.mirrors) {
        if (mirror.window == window) return &mirror;
    }
    return nullptr;
}

bool IsDecorated(uint32_t style) {
    // A pop-up has no frame unless it asks for a caption.
    return (style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION;
}

// A window that the desktop may size while its client area keeps its size.
bool ScalesPicture(uint32_t style) {
    return IsDecorated(style) && (style & WS_THICKFRAME) == 0;
}

// The scale a window shown at this desktop point opens at: the program's, or
// the display's density's. Under Wayland the compositor already scales
// SDL's windows by the desktop's own factor.
int ChosenScale(int x, int y, int width, int height) {
    int32_t asked = GetWindowScale();
    if (asked > 0) return asked;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "wayland") == 0) return 1;
    SDL_Point point{x, y};
    int display = SDL_GetPointDisplayIndex(&point);
    if (display < 0) display = 0;
    float horizontal = 0, vertical = 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayDPI(display, nullptr, &horizontal, &vertical) != 0 ||
        SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return 1;
    }
    return ScaleForDensity(horizontal, vertical, usable.w, usable.h, width, height);
}

// The SDL window's size of a client area.
void ViewSize(const Mirror& mirror, int* width, int* height) {
    int scale = mirror.scale > 0 ? mirror.scale : 1;
    *width = mirror.width > 0 ? mirror.width * scale : 1;
    *height = mirror.height > 0 ? mirror.height * scale : 1;
}

View ViewOfMirror(const Mirror& mirror) {
    return View{mirror.width, mirror.height,
                Letterbox(mirror.viewWidth, mirror.viewHeight, mirror.width, mirror.height)};
}

std::string TitleOf(WindowHandle window) {
    char buffer[1024];
    int32_t length = GetWindowText(window, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

SDL_SystemCursor SystemCursorOf(int32_t shape) {
    switch (shape) {
        case 32513:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case 32514:
            return SDL_SYSTEM_CURSOR_WAIT;
        case 32515:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case IDC_SIZENWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case IDC_SIZENESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case IDC_SIZEWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case IDC_SIZENS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case IDC_SIZEALL:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case 32648:
            return SDL_SYSTEM_CURSOR_NO;
        case 32649:
            return SDL_SYSTEM_CURSOR_HAND;
        case 32650:
            return SDL_SYSTEM_CURSOR_WAITARROW;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

void ApplyCursorShape() {
    SDL_SystemCursor id = SystemCursorOf(state.cursor.shape);
    if (state.cursors[id] == nullptr) state.cursors[id] = SDL_CreateSystemCursor(id);
    if (state.cursors[id] != nullptr) SDL_SetCursor(state.cursors[id]);
}

// SDL confines the cursor per window, to a rectangle of its client area: each
// mirror gets its share of the desktop rectangle.
void ApplyConfinement(Mirror& mirror) {
    if (!state.cursor.confined) {
        SDL_SetWindowMouseRect(mirror.sdl, nullptr);
        return;
    }
    const Rect& clip = state.cursor.clip;
    SDL_Rect window{mirror.x, mirror.y, mirror.width, mirror.height};
    SDL_Rect wanted{clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
    SDL_Rect shared;
    if (SDL_IntersectRect(&window, &wanted, &shared) == SDL_TRUE) {
        shared.x -= mirror.x;
        shared.y -= mirror.y;
        if (mirror.scale > 0) {
            Rect client{shared.x, shared.y, shared.x + shared.w, shared.y + shared.h};
            Rect shown = PictureRectToView(ViewOfMirror(mirror), client);
            shared =
                SDL_Rect{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
        }
        SDL_SetWindowMouseRect(mirror.sdl, &shared);
    } else {
        SDL_SetWindowMouseRect(mirror.sdl, nullptr);
    }
}

void DropMirror(WindowHandle window) {
    for (size_t i = 0; i < state.mirrors.size(); ++i) {
        if (state.mirrors[i].window != window) continue;
        SDL_Window* sdl = state.mirrors[i].sdl;
        state.mirrors.erase(state.mirrors.begin() + static_cast<std::ptrdiff_t>(i));
        DetachPresenter(window);  // its renderer must go before its window
        SDL_DestroyWindow(sdl);
        return;
    }
}

// The SDL window of a shown window, hidden still. A scaled one is centred
// where the client area would have been, kept on the display, and the
// common state is told where it went.
Mirror* CreateMirror(WindowHandle window, uint32_t style, const std::string& title, int x, int y,
                     int width, int height) {
    bool resizable = (style & WS_THICKFRAME) != 0 || ScalesPicture(style);
    bool bordered = IsDecorated(style);
    Mirror mirror{window, nullptr, 0,      title, x,     y,         width,   height,
                  0,      width,   height, false, false, resizable, bordered};
    if (ScalesPicture(style)) {
        mirror.scale = ChosenScale(x, y, width, height);
        ViewSize(mirror, &mirror.viewWidth, &mirror.viewHeight);
        SDL_Point centre{x + width / 2, y + height / 2};
        int display = SDL_GetPointDisplayIndex(&centre);
        SDL_Rect usable{};
        mirror.x = x - (mirror.viewWidth - width) / 2;
        mirror.y = y - (mirror.viewHeight - height) / 2;
        if (SDL_GetDisplayUsableBounds(display >= 0 ? display : 0, &usable) == 0) {
            if (mirror.x < usable.x) mirror.x = usable.x;
            if (mirror.y < usable.y) mirror.y = usable.y;
        }
    }
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!bordered) flags |= SDL_WINDOW_BORDERLESS;
    // SDL places and sizes the client area, as the common state does.
    mirror.sdl = SDL_CreateWindow(title.c_str(), mirror.x, mirror.y, mirror.viewWidth,
                                  mirror.viewHeight, flags);
    if (mirror.sdl == nullptr) return nullptr;
    mirror.id = SDL_GetWindowID(mirror.sdl);
    state.mirrors.push_back(mirror);
    // While it is hidden: a renderer may have to remake the window.
    AttachPresenter(window, mirror.sdl);
    if (mirror.x != x || mirror.y != y) {
        Rect outer{};
        if (GetWindowRect(window, &outer)) {
            // Found again by WindowChanged, which then has nothing to tell SDL.
            MoveWindow(window, outer.left + mirror.x - x, outer.top + mirror.y - y,
                       outer.right - outer.left, outer.bottom - outer.top, false);
        }
    }
    return FindMirror(window);
}

// SDL's video drivers that show nothing on a screen: a program on one of
// them would run unseen.
bool ShowsNothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(driver, unseen) == 0) return true;
    }
    return false;
}

// Whether the video driver's windows have pixels of their own that SDL's
// window surface can be: X11's shared memory has. A Wayland window only
// shows what a renderer commits to it, so its window surface must be a
// renderer's texture.
bool HasOwnFramebuffer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    for (const char* without : {"wayland", "kmsdrm"}) {
        if (SDL_strcasecmp(driver, without) == 0) return false;
    }
    return true;
}

// Starts video on the first real display that opens, or on the driver that
// the user named to SDL (the tests name its dummy one). Without one, says so
// on stderr, once, with SDL's reasons.
bool InitVideo() {
    const uint32_t subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    std::string reasons;
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
        if (SDL_Init(subsystems) == 0) return true;
        reasons = SDL_GetError();
    } else {
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (driver == nullptr || ShowsNothing(driver)) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            int result = SDL_Init(subsystems);
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            if (result == 0) return true;
            if (!reasons.empty()) reasons += ", ";
            reasons += SDL_GetError();
        }
        if (reasons.empty()) reasons = "SDL has no display driver";
    }
    std::fprintf(stderr, "%s: no display could be opened: %s\n", program_invocation_short_name,
                 reasons.c_str());
    return false;
}

}  // namespace

bool StartVideo() {
    if (state.video == VideoState::NotTried) {
        // Ctrl+C and termination end the program as usual; SDL would turn them
        // into a quit event that nothing here asks for.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (InitVideo()) {
            state.video = VideoState::Started;
            // Key messages are complete on their own; no text input or IME.
            SDL_StopTextInput();
            // A window surface is the window's own memory where it has any,
            // never a texture that SDL would draw through OpenGL again:
            // otherwise SDL asks for a software OpenGL even where the software
            // renderer was named. SDL reads this once, at the first surface.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, HasOwnFramebuffer() ? "0" : "1");
            ApplyCursorVisibility();
            ApplyCursorShape();
            StartPads();
        } else {
            state.video = VideoState::Failed;
        }
    }
    return state.video == VideoState::Started;
}

bool VideoStarted() {
    return state.video == VideoState::Started;
}

void ApplyCursorVisibility() {
    if (!VideoStarted()) return;
    bool visible = state.cursor.visible && !FullScreenOpen();
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ResyncMirror(WindowHandle window) {
    Mirror* mirror = FindMirror(window);
    if (mirror == nullptr) return;
    SDL_SetWindowBordered(mirror->sdl, mirror->bordered ? SDL_TRUE : SDL_FALSE);
    if (mirror->scale > 0) {
        SDL_SetWindowSize(mirror->sdl, mirror->viewWidth, mirror->viewHeight);
    } else {
        SDL_SetWindowSize(mirror->sdl, mirror->width > 0 ? mirror->width : 1,
                          mirror->height > 0 ? mirror->height : 1);
    }
    SDL_SetWindowPosition(mirror->sdl, mirror->x, mirror->y);
}

SDL_Window* SdlWindowOf(WindowHandle window) {
    Mirror* mirror = FindMirror(window);
    return mirror != nullptr ? mirror->sdl : nullptr;
}

SDL_Window* AnySdlWindow() {
    return state.mirrors.empty() ? nullptr : state.mirrors.front().sdl;
}

WindowHandle WindowOfSdlId(uint32_t windowId) {
    for (const Mirror& mirror : state.mirrors) {
        if (mirror.id == windowId) return mirror.window;
    }
    return 0;
}

Point ClientOrigin(WindowHandle window) {
    Mirror* mirror = FindMirror(window);
    return mirror != nullptr ? Point{mirror->x, mirror->y} : Point{0, 0};
}

bool ScaledView(WindowHandle window, View* view) {
    Mirror* mirror = FindMirror(window);
    // One to one, such a window shows as any other.
    if (mirror == nullptr || mirror->scale == 0 ||
        (mirror->viewWidth == mirror->width && mirror->viewHeight == mirror->height)) {
        return false;
    }
    *view = ViewOfMirror(*mirror);
    return true;
}

void HandleWindowEvent(WindowHandle window, const SDL_WindowEvent& event) {
    Mirror* mirror = FindMirror(window);
    if (mirror == nullptr) return;
    Rect outer{}, client{};
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (mirror->scale > 0) {
                // The client area stays: only its picture is placed anew.
                if (event.data1 == mirror->viewWidth && event.data2 == mirror->viewHeight) return;
                mirror->viewWidth = event.data1;
                mirror->viewHeight = event.data2;
                if (state.cursor.confined) ApplyConfinement(*mirror);
                Repaint(window);
                return;
            }
            [[fallthrough]];
        case SDL_WINDOWEVENT_MOVED: {
            bool moved = event.event == SDL_WINDOWEVENT_MOVED;
            int x = moved ? event.data1 : mirror->x, y = moved ? event.data2 : mirror->y;
            int width = moved ? mirror->width : event.data1;
            int height = moved ? mirror->height : event.data2;
            if (x == mirror->x && y == mirror->y && width == mirror->width &&
                height == mirror->height) {
                return;  // what SDL was told: nothing new
            }
            // Remember first: the MoveWindow below comes back through
            // WindowChanged, which then finds nothing to tell SDL.
            mirror->x = x;
            mirror->y = y;
            mirror->width = width;
            mirror->height = height;
            if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
            Point origin{0, 0};
            ClientToScreen(window, &origin);
            // The frame keeps its sizes: the outer rectangle moves and grows
            // with the client area. Only a new size needs a new picture.
            int frameLeft = origin.x - outer.left, frameTop = origin.y - outer.top;
            int frameWidth = (outer.right - outer.left) - (client.right - client.left);
            int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
            MoveWindow(window, x - frameLeft, y - frameTop, width + frameWidth,
                       height + frameHeight, !moved);
            return;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (mirror->minimised) return;
            mirror->minimised = true;
            ShowWindow(window, SW_MINIMIZE);
            return;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent when a maximised window is restored; only a minimised
            // one has anything to restore in the common state.
            if (!mirror->minimised) return;
            mirror->minimised = false;
            ShowWindow(window, SW_RESTORE);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            InvalidateRect(window, true);
            return;
        case SDL_WINDOWEVENT_LEAVE:
            DesktopCursorLeft();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            // A disabled window (under a message box) takes no commands.
            if (IsWindowEnabled(window)) PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (state.cursor.confined) ApplyConfinement(*mirror);
            DesktopFocusChanged(window);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus passing between two of our windows arrives as lost, then
            // gained; only a loss by the foreground window counts.
            if (GetForegroundWindow() == window) DesktopFocusChanged(0);
            return;
        default:
            return;
    }
}

bool IsWarpEcho(Point desktopPosition, uint32_t timestamp) {
    CursorWish& cursor = state.cursor;
    if (!cursor.warpPending) return false;
    if (timestamp - cursor.warpTime > kWarpEchoMilliseconds) {
        cursor.warpPending = false;
        return false;
    }
    if (desktopPosition.x != cursor.warpTarget.x || desktopPosition.y != cursor.warpTarget.y) {
        return false;
    }
    cursor.warpPending = false;
    return true;
}

}  // namespace platform::sdl

namespace platform::backend {

using sdl::FindMirror;
using sdl::state;

void WindowChanged(WindowHandle window) {
    if (!IsWindow(window) || (GetWindowStyle(window) & WS_CHILD) != 0 || GetParent(window) != 0) {
        sdl::DropMirror(window);
        return;
    }
    sdl::Mirror* mirror = FindMirror(window);
    bool shown = IsWindowVisible(window);
    if (mirror == nullptr && !shown) return;  // a hidden window needs no SDL window

    uint32_t style = GetWindowStyle(window);
    std::string title = sdl::TitleOf(window);
    Rect client{};
    GetClientRect(window, &client);
    Point origin{0, 0};
    ClientToScreen(window, &origin);
    int width = client.right - client.left, height = client.bottom - client.top;

    if (mirror == nullptr) {
        if (!sdl::StartVideo()) return;
        // Made hidden, then shown where the common state holds it.
        mirror = sdl::CreateMirror(window, style, title, origin.x, origin.y, width, height);
        if (mirror == nullptr) return;
        origin = Point{mirror->x, mirror->y};  // a scaled one may have moved
    }
    SDL_Window* sdl = mirror->sdl;
    if (title != mirror->title) {
        mirror->title = title;
        SDL_SetWindowTitle(sdl, title.c_str());
    }
    bool resizable = (style & WS_THICKFRAME) != 0 || mirror->scale > 0;
    if (resizable != mirror->resizable) {
        mirror->resizable = resizable;
        SDL_SetWindowResizable(sdl, resizable ? SDL_TRUE : SDL_FALSE);
    }
    bool bordered = sdl::IsDecorated(style);
    if (bordered != mirror->bordered) {
        mirror->bordered = bordered;
        SDL_SetWindowBordered(sdl, bordered ? SDL_TRUE : SDL_FALSE);
    }
    if (width != mirror->width || height != mirror->height) {
        mirror->width = width;
        mirror->height = height;
        // A scaled window opens again at its scale.
        int viewWidth = 0, viewHeight = 0;
        sdl::ViewSize(*mirror, &viewWidth, &viewHeight);
        if (mirror->scale > 0) {
            mirror->viewWidth = viewWidth;
            mirror->viewHeight = viewHeight;
        }
        SDL_SetWindowSize(sdl, viewWidth, viewHeight);
    }
    if (origin.x != mirror->x || origin.y != mirror->y) {
        mirror->x = origin.x;
        mirror->y = origin.y;
        SDL_SetWindowPosition(sdl, origin.x, origin.y);
    }
    if (shown != mirror->shown) {
        mirror->shown = shown;
        if (shown) {
            SDL_ShowWindow(sdl);
            if (state.cursor.confined) sdl::ApplyConfinement(*mirror);
        } else {
            SDL_HideWindow(sdl);
        }
    }
    bool minimised = IsMinimized(window);
    if (shown && minimised != mirror->minimised) {
        mirror->minimised = minimised;
        if (minimised) {
            SDL_MinimizeWindow(sdl);
        } else {
            SDL_RestoreWindow(sdl);
        }
    }
    // Enabled or not: SDL has no such notion; the pump drops the input of a
    // disabled window.
}

void WindowDestroyed(WindowHandle window) {
    LeaveFullScreen(window);  // a full screen that is gone gives the cursor back
    sdl::DropMirror(window);
}

Rect FrameInsets(uint32_t style, uint32_t /*exStyle*/) {
    if ((style & WS_CHILD) != 0 || !sdl::IsDecorated(style)) return Rect{0, 0, 0, 0};
    if (!state.insetsFixed) {
        state.insetsFixed = true;
        for (const sdl::Mirror& mirror : state.mirrors) {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (mirror.bordered && mirror.shown &&
                SDL_GetWindowBordersSize(mirror.sdl, &top, &left, &bottom, &right) == 0) {
                state.insets = Rect{left, top, right, bottom};
                break;
            }
        }
    }
    return state.insets;
}

int32_t DesktopWidth() {
    SDL_DisplayMode mode{};
    if (!sdl::StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.w;
}

int32_t DesktopHeight() {
    SDL_DisplayMode mode{};
    if (!sdl::StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.h;
}

void ShowCursor(bool visible) {
    state.cursor.visible = visible;
    sdl::ApplyCursorVisibility();
}

void MoveCursor(Point position) {
    if (!sdl::StartVideo()) return;
    // Into a scaled window: to the middle of that pixel as it is shown.
    for (const sdl::Mirror& mirror : state.mirrors) {
        if (mirror.scale == 0 || !mirror.shown || position.x < mirror.x || position.y < mirror.y ||
            position.x - mirror.x >= mirror.width || position.y - mirror.y >= mirror.height) {
            continue;
        }
        Point shown = sdl::PictureToView(sdl::ViewOfMirror(mirror),
                                         Point{position.x - mirror.x, position.y - mirror.y});
        position = Point{mirror.x + shown.x, mirror.y + shown.y};
        break;
    }
    state.cursor.warpPending = true;
    state.cursor.warpTarget = position;
    state.cursor.warpTime = SDL_GetTicks();
    SDL_WarpMouseGlobal(position.x, position.y);
}

void ConfineCursor(const Rect* rect) {
    state.cursor.confined = rect != nullptr;
    if (rect != nullptr) state.cursor.clip = *rect;
    for (sdl::Mirror& mirror : state.mirrors) sdl::ApplyConfinement(mirror);
}

void SetCursorShape(int32_t shape) {
    state.cursor.shape = shape;
    if (sdl::VideoStarted()) sdl::ApplyCursorShape();
}

}  // namespace platform::backend
