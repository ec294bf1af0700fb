// sdl_display: showing the display's pixels in SDL windows.
//
// Where the machine has a GPU (a render node), every SDL window gets an
// accelerated renderer with vsync as it is made (still hidden, so that a
// renderer that has to remake the window does so unseen) and one streaming
// texture in the screen's own format. A windowed screen's copies land in the
// texture, which is the client area's size, at their client position, and
// the texture is presented over the window: one to one, or for a scaled
// window (sdl_view.h) into its place in the window, nearest pixels, with
// black bars; the full screen's picture is the texture, scaled the same way
// by the renderer's logical size.
// Without a GPU, or when the renderer offered is a software one, the window's
// own surface (shared memory with the X server) shows the pictures: a copy
// lands there in the window's format, a plain row copy when the formats
// agree, and only the rectangle copied is sent; a picture whose pixels live
// in shared pixels (a windowed screen's back buffer on X11, sdl_xshm.cpp) is
// put from there instead while the window shows it one to one (ShowsOneToOne),
// with no copy at all. A scaled window keeps its
// client area's picture in a surface of its own (the staging surface), where
// the copies land; the whole of it is then scaled into the window surface
// with SDL's nearest-pixel stretch and sent. No OpenGL is loaded, which
// would cost tens of megabytes and far more time for the same picture. A
// flip without vsync waits for its refreshes by the clock, and so does one
// whose renderer did not get vsync or whose presents turn out not to wait
// for the refresh after all. A full-screen
// picture stays up for as many refreshes as keep the game near a window's
// frame rate: its speed is counted in frames. Surfaces are 32-bit with red in the high
// byte, and never lost. Depends on: SDL2, backend.h, sdl_backend.h.
#include <SDL.h>

#include <cstring>  // std::strstr
#include <vector>   // the presenters

#include "platform/backend.h"
#include "platform/display/display.h"  // PixelFormat
#include "platform/display/refresh.h"  // RefreshesPerFrame, WaitForRefreshes, VsyncWatch
#include "platform/sdl/sdl_backend.h"
#include "platform/system/system.h"  // PerformanceCounter, PerformanceFrequency

namespace platform::sdl {

namespace {

constexpr PixelFormat kScreenFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_RGB888;  // the screen's format
constexpr uint32_t kGlRenderer = 0x1F01;                     // GL_RENDERER, for glGetString

// How pictures reach the windows: decided at the first window, for all.
enum class Showing { NotDecided, Renderer, WindowSurface };

struct Presenter {
    WindowHandle window;
    SDL_Window* sdl;
    SDL_Renderer* renderer;  // null: the window surface shows the pictures
    SDL_Texture* texture;    // the renderer's picture; null until the first
    int textureWidth, textureHeight;
    // A scaled window's client area without a renderer; null until the first.
    SDL_Surface* staging;
    // The window surface as last used: one that SDL made anew is blackened.
    SDL_Surface* surface;
    void* surfacePixels;
    int surfaceWidth, surfaceHeight;
    bool fullScreen;        // SDL was told
    bool waitsForRefresh;   // its present waits for the display (vsync)
    VsyncWatch vsyncWatch;  // whether it really does
};

struct FullScreenWish {
    WindowHandle window = 0;  // 0: no full screen
    int32_t width = 0;
    int32_t height = 0;
};

struct State {
    Showing showing = Showing::NotDecided;
    std::vector<Presenter> presenters;
    FullScreenWish full;
    RefreshClock refreshClock;  // of flips without vsync
};

State state;

Presenter* FindPresenter(WindowHandle window) {
    for (Presenter& presenter : state.presenters) {
        if (presenter.window == window) return &presenter;
    }
    return nullptr;
}

// Whether the renderer draws with the processor: SDL's software renderer, or
// an OpenGL that the processor draws (as under a virtual X server), which
// gives no vsync either.
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    if (std::strstr(info.name, "opengl") == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (std::strstr(name, software) != nullptr) return true;
    }
    return false;
}

// An accelerated renderer for the window, or null when the window surface is
// to show its pictures.
SDL_Renderer* CreateRenderer(SDL_Window* sdl) {
    if (state.showing == Showing::NotDecided) {
        // SDL's software renderer is asked for by name, and would only draw
        // into the window surface that is used directly here.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        bool software = driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
        state.showing = HasDeviceNode("/dev/dri", "renderD") && !software ? Showing::Renderer
                                                                          : Showing::WindowSurface;
    }
    if (state.showing != Showing::Renderer) return nullptr;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(sdl, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer != nullptr && !IsSoftwareRenderer(renderer)) return renderer;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    // Decided once: trying again would remake every later window.
    state.showing = Showing::WindowSurface;
    return nullptr;
}

// Whether the renderer's presents wait for the display's refresh: what it
// says it got. Full-screen presents are watched all the same.
bool HasVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// A texture of the size, black; false when it cannot be had.
bool EnsureTexture(Presenter& presenter, int width, int height) {
    if (presenter.texture != nullptr && presenter.textureWidth == width &&
        presenter.textureHeight == height) {
        return true;
    }
    if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
    presenter.texture = nullptr;
    if (width <= 0 || height <= 0) return false;
    SDL_Texture* texture = SDL_CreateTexture(presenter.renderer, kTextureFormat,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < height; ++y) {
            std::memset(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, 0,
                        static_cast<size_t>(width) * 4);
        }
        SDL_UnlockTexture(texture);
    }
    presenter.texture = texture;
    presenter.textureWidth = width;
    presenter.textureHeight = height;
    return true;
}

// The window surface, black where SDL made it anew (at first, after a new
// size): nothing of an earlier one is left in it. Null when there is none.
SDL_Surface* EnsureSurface(Presenter& presenter) {
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.sdl);
    if (surface == nullptr) return nullptr;
    if (surface != presenter.surface || surface->pixels != presenter.surfacePixels ||
        surface->w != presenter.surfaceWidth || surface->h != presenter.surfaceHeight) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        presenter.surface = surface;
        presenter.surfacePixels = surface->pixels;
        presenter.surfaceWidth = surface->w;
        presenter.surfaceHeight = surface->h;
    }
    return surface;
}

// SDL's name of a pixel format; unknown for those it cannot convert from.
uint32_t SdlFormatOf(const PixelFormat& format) {
    if (format.redMask == 0 || format.greenMask == 0 || format.blueMask == 0) {
        return SDL_PIXELFORMAT_UNKNOWN;  // a palette: nothing to show it with
    }
    return SDL_MasksToPixelFormatEnum(static_cast<int>(format.bits), format.redMask,
                                      format.greenMask, format.blueMask, 0);
}

// The part of the pixels that lands inside a width x height area with their
// top-left corner at x, y: where it lands and where it starts. False when
// nothing does.
bool CutToArea(const backend::PixelRegion& region, int x, int y, int width, int height,
               SDL_Rect* landing, const uint8_t** first) {
    int bytesPerPixel = static_cast<int>(region.format.bits + 7) / 8;
    const uint8_t* source = region.pixels;
    int w = region.width, h = region.height;
    if (x < 0) {
        source += static_cast<ptrdiff_t>(-x) * bytesPerPixel;
        w += x;
        x = 0;
    }
    if (y < 0) {
        source += static_cast<ptrdiff_t>(-y) * region.pitch;
        h += y;
        y = 0;
    }
    if (w > width - x) w = width - x;
    if (h > height - y) h = height - y;
    if (w <= 0 || h <= 0) return false;
    *landing = SDL_Rect{x, y, w, h};
    *first = source;
    return true;
}

// Copies the pixels into the texture with their top-left corner at x, y,
// cut to the texture.
void Upload(Presenter& presenter, const backend::PixelRegion& region, int x, int y) {
    uint32_t format = SdlFormatOf(region.format);
    SDL_Rect rect;
    const uint8_t* source = nullptr;
    if (region.pixels == nullptr || format == SDL_PIXELFORMAT_UNKNOWN ||
        !CutToArea(region, x, y, presenter.textureWidth, presenter.textureHeight, &rect, &source))
        return;
    if (format == kTextureFormat) {
        SDL_UpdateTexture(presenter.texture, &rect, source, region.pitch);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(presenter.texture, &rect, &pixels, &pitch) != 0) return;
    SDL_ConvertPixels(rect.w, rect.h, format, source, region.pitch, kTextureFormat, pixels, pitch);
    SDL_UnlockTexture(presenter.texture);
}

// Copies the pixels into `to` with their top-left corner at x, y, cut to it;
// `changed` is where they landed. False when nothing was copied. The same
// formats make a plain copy of rows.
bool CopyToSurface(SDL_Surface* to, const backend::PixelRegion& region, int x, int y,
                   SDL_Rect* changed) {
    uint32_t format = SdlFormatOf(region.format);
    const uint8_t* source = nullptr;
    if (to == nullptr || region.pixels == nullptr || format == SDL_PIXELFORMAT_UNKNOWN ||
        !CutToArea(region, x, y, to->w, to->h, changed, &source))
        return false;
    uint8_t* target = static_cast<uint8_t*>(to->pixels) +
                      static_cast<ptrdiff_t>(changed->y) * to->pitch +
                      static_cast<ptrdiff_t>(changed->x) * to->format->BytesPerPixel;
    SDL_ConvertPixels(changed->w, changed->h, format, source, region.pitch, to->format->format,
                      target, to->pitch);
    return true;
}

// Copies the pixels into the window surface at x, y and sends what changed
// to the display.
void ShowOnSurface(Presenter& presenter, const backend::PixelRegion& region, int x, int y) {
    SDL_Rect rect;
    if (CopyToSurface(EnsureSurface(presenter), region, x, y, &rect))
        SDL_UpdateWindowSurfaceRects(presenter.sdl, &rect, 1);
}

// Where a width x height picture lands in an area, scaled as large as the
// area allows with its aspect kept, in the middle.
SDL_Rect PlaceIn(int areaWidth, int areaHeight, int width, int height) {
    ViewPlace place = Letterbox(areaWidth, areaHeight, width, height);
    return SDL_Rect{place.x, place.y, place.width, place.height};
}

// Blackens what the picture leaves of the surface.
void FillBars(SDL_Surface* surface, const SDL_Rect& picture) {
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.h, surface->w, surface->h - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, surface->w - picture.x - picture.w, picture.h},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
}

// A scaled window's staging surface: its client area's size, in the window
// surface's format, black when new. Null when it cannot be had.
SDL_Surface* EnsureStaging(Presenter& presenter, const SDL_Surface* surface, int width,
                           int height) {
    SDL_Surface* staging = presenter.staging;
    if (staging != nullptr && staging->w == width && staging->h == height &&
        staging->format->format == surface->format->format) {
        return staging;
    }
    SDL_FreeSurface(staging);
    presenter.staging = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (staging == nullptr) return nullptr;
    SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
    SDL_FillRect(staging, nullptr, SDL_MapRGB(staging->format, 0, 0, 0));
    presenter.staging = staging;
    return staging;
}

// The staging surface scaled into its place on the window surface, bars
// around it, the whole sent.
void ShowStaging(Presenter& presenter) {
    SDL_Surface* surface = EnsureSurface(presenter);
    SDL_Surface* staging = presenter.staging;
    if (surface == nullptr || staging == nullptr) return;
    SDL_Rect place = PlaceIn(surface->w, surface->h, staging->w, staging->h);
    FillBars(surface, place);
    if (place.w > 0 && place.h > 0) SDL_BlitScaled(staging, nullptr, surface, &place);
    SDL_UpdateWindowSurface(presenter.sdl);
}

// A copy into a scaled window without a renderer: it lands in the staging
// surface at its client position, and the whole picture is shown.
void ShowScaledOnSurface(Presenter& presenter, const View& view, const backend::PixelRegion& region,
                         int x, int y) {
    SDL_Surface* surface = EnsureSurface(presenter);
    if (surface == nullptr) return;
    SDL_Surface* staging = EnsureStaging(presenter, surface, view.width, view.height);
    SDL_Rect rect;
    if (CopyToSurface(staging, region, x, y, &rect)) ShowStaging(presenter);
}

// The full screen's picture on the window surface: scaled with nearest
// pixels into the letterbox, black bars around it, the whole sent.
void ShowFullScreenOnSurface(Presenter& presenter, const backend::PixelRegion& region) {
    uint32_t format = SdlFormatOf(region.format);
    SDL_Surface* surface = EnsureSurface(presenter);
    if (surface == nullptr || region.pixels == nullptr || format == SDL_PIXELFORMAT_UNKNOWN) return;
    int width = state.full.width, height = state.full.height;
    SDL_Rect picture = PlaceIn(surface->w, surface->h, width, height);
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    FillBars(surface, picture);
    // A picture of another size than the mode's shows from its top-left
    // corner, cut, or with black beside it.
    int shownWidth = region.width < width ? region.width : width;
    int shownHeight = region.height < height ? region.height : height;
    SDL_Rect from{0, 0, shownWidth, shownHeight};
    SDL_Rect to{picture.x, picture.y, static_cast<int>(int64_t{picture.w} * shownWidth / width),
                static_cast<int>(int64_t{picture.h} * shownHeight / height)};
    if (to.w != picture.w || to.h != picture.h) SDL_FillRect(surface, &picture, black);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(region.pixels), region.width, region.height,
        static_cast<int>(region.format.bits), region.pitch, format);
    if (pixels != nullptr && to.w > 0 && to.h > 0) {
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(pixels, &from, surface, &to);
    }
    SDL_FreeSurface(pixels);
    SDL_UpdateWindowSurface(presenter.sdl);
}

// The refresh rate of the display the window is on.
int RefreshRate(const Presenter& presenter) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(presenter.sdl);
    return SDL_GetCurrentDisplayMode(display >= 0 ? display : 0, &mode) == 0 &&
                   mode.refresh_rate > 0
               ? mode.refresh_rate
               : kAssumedRefreshRate;
}

// Waits, without vsync, for the picture's turn: its share of refreshes after
// the last picture's, by the clock.
void WaitForRefresh(const Presenter& presenter) {
    if (presenter.waitsForRefresh) return;
    int rate = RefreshRate(presenter);
    WaitForRefreshes(&state.refreshClock, rate, RefreshesPerFrame(rate));
}

// The renderer's present. The full screen's picture is placed by the
// renderer's logical size; a window's in its place in the window. Only a
// picture that leaves bars needs the clear.
void Present(Presenter& presenter) {
    SDL_Rect place{0, 0, 0, 0};
    bool covers = presenter.fullScreen;  // the logical size takes care of it
    if (!presenter.fullScreen && presenter.texture != nullptr &&
        SDL_GetRendererOutputSize(presenter.renderer, &place.w, &place.h) == 0) {
        int width = place.w, height = place.h;
        place = PlaceIn(width, height, presenter.textureWidth, presenter.textureHeight);
        covers = place.w == width && place.h == height;
    }
    if (presenter.fullScreen || !covers) {
        SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(presenter.renderer);
    }
    if (presenter.texture != nullptr) {
        SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr,
                       presenter.fullScreen ? nullptr : &place);
    }
    SDL_RenderPresent(presenter.renderer);
}

// Makes the SDL window the full screen of the wish: a borderless window over
// the whole display. Its place and size are set by hand too, for an X server
// without a window manager, where nothing would honour SDL's request.
void ApplyFullScreen(Presenter& presenter) {
    SDL_Window* sdl = presenter.sdl;
    if (!presenter.fullScreen) {
        int display = SDL_GetWindowDisplayIndex(sdl);
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0) {
            SDL_SetWindowBordered(sdl, SDL_FALSE);
            SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
            SDL_SetWindowSize(sdl, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        presenter.fullScreen = true;
    }
    if (presenter.renderer == nullptr) return;
    SDL_RenderSetLogicalSize(presenter.renderer, state.full.width, state.full.height);
    EnsureTexture(presenter, state.full.width, state.full.height);
}

void DropFullScreen(Presenter& presenter) {
    if (!presenter.fullScreen) return;
    presenter.fullScreen = false;
    SDL_SetWindowFullscreen(presenter.sdl, 0);
    if (presenter.renderer != nullptr) SDL_RenderSetLogicalSize(presenter.renderer, 0, 0);
    // Back to where the window's own state has it, borders included.
    ResyncMirror(presenter.window);
}

}  // namespace

void AttachPresenter(WindowHandle window, SDL_Window* sdl) {
    DetachPresenter(window);
    // Crisp pixels when the picture is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A hardware renderer was asked for vsync, which it may not have got;
    // the window surface shows at once.
    SDL_Renderer* renderer = CreateRenderer(sdl);
    state.presenters.push_back(Presenter{window,
                                         sdl,
                                         renderer,
                                         nullptr,
                                         0,
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         0,
                                         0,
                                         false,
                                         renderer != nullptr && HasVsync(renderer),
                                         {}});
    if (state.full.window == window) ApplyFullScreen(state.presenters.back());
}

void DetachPresenter(WindowHandle window) {
    for (size_t i = 0; i < state.presenters.size(); ++i) {
        Presenter& presenter = state.presenters[i];
        if (presenter.window != window) continue;
        if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
        if (presenter.renderer != nullptr) SDL_DestroyRenderer(presenter.renderer);
        SDL_FreeSurface(presenter.staging);
        state.presenters.erase(state.presenters.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

bool FullScreenOpen() {
    return state.full.window != 0;
}

bool ShowsOneToOne(WindowHandle window) {
    const Presenter* presenter = FindPresenter(window);
    View view{};
    return presenter != nullptr && presenter->renderer == nullptr && !presenter->fullScreen &&
           !ScaledView(window, &view);
}

void Repaint(WindowHandle window) {
    Presenter* presenter = FindPresenter(window);
    if (presenter == nullptr || presenter->fullScreen) return;
    if (presenter->renderer != nullptr) {
        if (presenter->texture != nullptr) Present(*presenter);
    } else if (presenter->staging != nullptr) {
        ShowStaging(*presenter);
    }
}

}  // namespace platform::sdl

namespace platform::backend {

PixelFormat DesktopPixelFormat() {
    if (!sdl::StartVideo()) return PixelFormat{0, 0, 0, 0};
    return sdl::kScreenFormat;
}

bool FullScreenPixelFormat(int32_t bits, PixelFormat* format) {
    if (format == nullptr || bits != 32 || !sdl::StartVideo()) return false;
    *format = sdl::kScreenFormat;
    return true;
}

void ShowInWindow(WindowHandle window, const PixelRegion& pixels, Point clientPosition) {
    sdl::Presenter* presenter = sdl::FindPresenter(window);
    if (presenter == nullptr || presenter->fullScreen) return;
    sdl::View view{};
    bool scaled = sdl::ScaledView(window, &view);
    if (presenter->renderer == nullptr) {
        if (scaled) {
            sdl::ShowScaledOnSurface(*presenter, view, pixels, clientPosition.x, clientPosition.y);
        } else {
            sdl::ShowOnSurface(*presenter, pixels, clientPosition.x, clientPosition.y);
        }
        return;
    }
    // The texture is the client area: the window's size, or a scaled
    // window's own.
    int width = view.width, height = view.height;
    if (!scaled && SDL_GetRendererOutputSize(presenter->renderer, &width, &height) != 0) return;
    if (!sdl::EnsureTexture(*presenter, width, height)) return;
    sdl::Upload(*presenter, pixels, clientPosition.x, clientPosition.y);
    sdl::Present(*presenter);
}

bool EnterFullScreen(WindowHandle window, int32_t width, int32_t height) {
    if (window == 0 || width <= 0 || height <= 0 || !sdl::StartVideo()) return false;
    sdl::FullScreenWish& full = sdl::state.full;
    // One full screen at a time: another window's ends first.
    if (full.window != 0 && full.window != window) LeaveFullScreen(full.window);
    full = sdl::FullScreenWish{window, width, height};
    sdl::ApplyCursorVisibility();
    // A window not shown yet becomes the full screen when its SDL window is
    // made (AttachPresenter).
    if (sdl::Presenter* presenter = sdl::FindPresenter(window)) sdl::ApplyFullScreen(*presenter);
    return true;
}

void LeaveFullScreen(WindowHandle window) {
    if (window == 0 || sdl::state.full.window != window) return;
    sdl::state.full = sdl::FullScreenWish{};
    if (sdl::Presenter* presenter = sdl::FindPresenter(window)) sdl::DropFullScreen(*presenter);
    sdl::ApplyCursorVisibility();
}

void ShowFullScreen(WindowHandle window, const PixelRegion& pixels) {
    if (window == 0 || sdl::state.full.window != window) return;
    sdl::Presenter* presenter = sdl::FindPresenter(window);
    if (presenter == nullptr) return;
    if (presenter->renderer == nullptr) {
        sdl::WaitForRefresh(*presenter);
        sdl::ShowFullScreenOnSurface(*presenter, pixels);
        return;
    }
    // The picture is the mode's size; a region of another size is shown
    // from its top-left corner, cut or with black beside it.
    if (!sdl::EnsureTexture(*presenter, sdl::state.full.width, sdl::state.full.height)) return;
    sdl::Upload(*presenter, pixels, 0, 0);
    sdl::WaitForRefresh(*presenter);
    // With vsync each present waits for one refresh: the picture stays up
    // for its share of them.
    int rate = sdl::RefreshRate(*presenter);
    int presents = presenter->waitsForRefresh ? RefreshesPerFrame(rate) : 1;
    for (int i = 0; i < presents; ++i) sdl::Present(*presenter);
    // Presents that return much sooner than the refreshes they stand for do
    // not wait: the clock paces them from then on.
    if (presenter->waitsForRefresh &&
        !PresentsWaitForRefresh(&presenter->vsyncWatch, PerformanceCounter(),
                                PerformanceFrequency(), rate, presents)) {
        presenter->waitsForRefresh = false;
    }
}

}  // namespace platform::backend
