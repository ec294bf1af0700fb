// sdl_display: showing the display's pixels in SDL windows.
//
// Every SDL window gets a renderer as it is made (still hidden, so that a
// renderer that has to remake the window does so unseen) and one streaming
// texture. A windowed screen's copies land in the texture at their client
// position and the whole texture is presented; the full screen's picture is
// the texture, scaled with nearest pixels and its aspect kept by the
// renderer's logical size (black bars). The renderer is a hardware one with
// vsync where the machine has one; otherwise SDL's own software renderer,
// which costs a fraction of a software OpenGL for the same picture, and a
// flip then waits for its refreshes by the clock. A full-screen picture stays
// up for as many refreshes as keep the game near a window's frame rate: its
// speed is counted in frames.
// Surfaces are 32-bit with red in the high byte, as SDL's ARGB8888 textures
// are, and never lost. Depends on: SDL2, backend.h, sdl_backend.h.
#include <SDL.h>

#include <cstring>  // std::memset, std::strstr
#include <vector>   // the presenters

#include "platform/backend.h"
#include "platform/display.h"  // PixelFormat
#include "platform/refresh.h"  // RefreshesPerFrame, WaitForRefreshes
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

namespace {

constexpr PixelFormat kScreenFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr uint32_t kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

enum class RendererChoice { NotTried, Hardware, Software };

struct Presenter {
    WindowHandle window;
    SDL_Window* sdl;
    SDL_Renderer* renderer;
    SDL_Texture* texture;  // null until the first picture
    int textureWidth, textureHeight;
    bool fullScreen;       // SDL was told
    bool waitsForRefresh;  // its present waits for the display (vsync)
};

struct FullScreenWish {
    WindowHandle window = 0;  // 0: no full screen
    int32_t width = 0;
    int32_t height = 0;
};

struct State {
    RendererChoice choice = RendererChoice::NotTried;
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

// An OpenGL that the processor draws (as under a virtual X server) gives no
// vsync and costs far more than SDL's software renderer.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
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

SDL_Renderer* CreateRenderer(SDL_Window* sdl) {
    if (state.choice != RendererChoice::Software) {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(sdl, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer != nullptr && !IsSoftwareOpenGl(renderer)) {
            state.choice = RendererChoice::Hardware;
            return renderer;
        }
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        // Decided once: trying again would remake every later window.
        state.choice = RendererChoice::Software;
    }
    // The window's own framebuffer (shared memory with the X server), not one
    // that SDL would draw through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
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

// SDL's name of a pixel format; unknown for those it cannot convert from.
uint32_t SdlFormatOf(const PixelFormat& format) {
    if (format.bits == kScreenFormat.bits && format.redMask == kScreenFormat.redMask &&
        format.greenMask == kScreenFormat.greenMask && format.blueMask == kScreenFormat.blueMask) {
        return kTextureFormat;
    }
    if (format.redMask == 0 || format.greenMask == 0 || format.blueMask == 0) {
        return SDL_PIXELFORMAT_UNKNOWN;  // a palette: nothing to show it with
    }
    return SDL_MasksToPixelFormatEnum(static_cast<int>(format.bits), format.redMask,
                                      format.greenMask, format.blueMask, 0);
}

// Copies the pixels into the texture with their top-left corner at x, y,
// cut to the texture.
void Upload(Presenter& presenter, const backend::PixelRegion& region, int x, int y) {
    uint32_t format = SdlFormatOf(region.format);
    if (region.pixels == nullptr || format == SDL_PIXELFORMAT_UNKNOWN) return;
    int bytesPerPixel = static_cast<int>(region.format.bits + 7) / 8;
    const uint8_t* source = region.pixels;
    int width = region.width, height = region.height;
    if (x < 0) {
        source += static_cast<ptrdiff_t>(-x) * bytesPerPixel;
        width += x;
        x = 0;
    }
    if (y < 0) {
        source += static_cast<ptrdiff_t>(-y) * region.pitch;
        height += y;
        y = 0;
    }
    if (width > presenter.textureWidth - x) width = presenter.textureWidth - x;
    if (height > presenter.textureHeight - y) height = presenter.textureHeight - y;
    if (width <= 0 || height <= 0) return;
    SDL_Rect rect{x, y, width, height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(presenter.texture, &rect, &pixels, &pitch) != 0) return;
    SDL_ConvertPixels(width, height, format, source, region.pitch, kTextureFormat, pixels, pitch);
    SDL_UnlockTexture(presenter.texture);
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

void Present(Presenter& presenter) {
    SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(presenter.renderer);
    if (presenter.texture != nullptr) {
        SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, nullptr);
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
    SDL_RenderSetLogicalSize(presenter.renderer, state.full.width, state.full.height);
    EnsureTexture(presenter, state.full.width, state.full.height);
}

void DropFullScreen(Presenter& presenter) {
    if (!presenter.fullScreen) return;
    presenter.fullScreen = false;
    SDL_SetWindowFullscreen(presenter.sdl, 0);
    SDL_RenderSetLogicalSize(presenter.renderer, 0, 0);
    // Back to where the window's own state has it, borders included.
    ResyncMirror(presenter.window);
}

}  // namespace

void AttachPresenter(WindowHandle window, SDL_Window* sdl) {
    DetachPresenter(window);
    // Crisp pixels when the picture is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* renderer = CreateRenderer(sdl);
    if (renderer == nullptr) return;  // the window shows nothing of ours
    // SDL's software renderer shows at once; a hardware one was asked for
    // vsync, which SDL keeps by the clock where the driver cannot.
    SDL_RendererInfo info{};
    bool software =
        SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    state.presenters.push_back(Presenter{window, sdl, renderer, nullptr, 0, 0, false, !software});
    if (state.full.window == window) ApplyFullScreen(state.presenters.back());
}

void DetachPresenter(WindowHandle window) {
    for (size_t i = 0; i < state.presenters.size(); ++i) {
        Presenter& presenter = state.presenters[i];
        if (presenter.window != window) continue;
        if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
        SDL_DestroyRenderer(presenter.renderer);
        state.presenters.erase(state.presenters.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

bool FullScreenOpen() {
    return state.full.window != 0;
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
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(presenter->renderer, &width, &height) != 0) return;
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
    // The picture is the mode's size; a region of another size is shown
    // from its top-left corner, cut or with black beside it.
    if (!sdl::EnsureTexture(*presenter, sdl::state.full.width, sdl::state.full.height)) return;
    sdl::Upload(*presenter, pixels, 0, 0);
    sdl::WaitForRefresh(*presenter);
    // With vsync each present waits for one refresh: the picture stays up
    // for its share of them.
    int presents = presenter->waitsForRefresh ? RefreshesPerFrame(sdl::RefreshRate(*presenter)) : 1;
    for (int i = 0; i < presents; ++i) sdl::Present(*presenter);
}

}  // namespace platform::backend
