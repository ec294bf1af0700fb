// Showing a fresh 640 x 400 picture in a window on a real X display, frame
// after frame, side by side:
//
// - Present/Runtime: the runtime's windowed screen in the game's window, as
//   the game's frame has it: both event polls, the clear of the back buffer,
//   PresentFrame with its own pacing (61 a second).
// - Present/SdlRenderer: a bare SDL2 loop: a streaming ARGB texture written
//   each frame, copied by SDL's software renderer, whose window framebuffer
//   is unaccelerated.
// - Present/SdlWindowSurface: a bare SDL2 loop on the window surface.
// The runtime and the bare renderer also show the picture at twice its size
// (argument scale 2): the runtime's window opened at scale 2, and the bare
// renderer's 640 x 400 texture copied into a 1280 x 800 window.
// - Present/XShm: a bare Xlib loop putting the picture through shared
//   memory, synchronised with the server each frame as SDL does.
// - FullScreen/Runtime: the runtime's full screen in the same frame, the
//   picture scaled to the desktop (1280 x 1024 under present_bench.sh) with
//   its aspect kept; FullScreen/SdlRenderer: a bare SDL2 renderer loop
//   scaling the same picture the same way.
//
// Each iteration is one frame. Paced (argument 1) the bare loops sleep to an
// absolute deadline every 1/61 s, so the CPU column is the processor time a
// frame costs at the game's rate, of the whole process and real time per
// frame about 16.4 ms; unpaced (argument 0, the runtime's pacing turned off)
// it is the cost of the showing alone. The processor time of the X server is
// not counted in any of them. Needs a display: present_bench.sh runs it under
// a private Xvfb.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

#include "bench/present_xshm.h"  // the bare Xlib loop's window

#include "runtime/core/lifecycle.h"  // StartProgram
#include "runtime/input/input.h"     // OpenKeyboard, OpenMouse
#include "runtime/screen/screen.h"   // the windowed screen, PresentFrame
#include "runtime/screen/sprite.h"   // FillScreen
#include "runtime/window/window.h"   // OpenWindow, PollWindowEvent

namespace {

constexpr int kWidth = 640, kHeight = 400;
constexpr int64_t kPeriodNanoseconds = 1000000000 / 61;
constexpr int64_t kRefreshNanoseconds = 1000000000 / 60;  // Xvfb's display
constexpr uint32_t kGameWindowFlags = 0xC80001;           // caption, system menu, centred

// The next frame's colour: each frame a different picture.
uint32_t Colour(int64_t frame) {
    return static_cast<uint32_t>(frame * 0x010203) & 0xFFFFFF;
}

void Fill(void* pixels, int pitch, uint32_t colour) {
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        std::fill(row, row + kWidth, colour);
    }
}

// Sleeps to absolute deadlines one period apart.
class Pacer {
  public:
    explicit Pacer(bool paced, int64_t period = kPeriodNanoseconds)
        : paced_(paced), period_(period) {
        clock_gettime(CLOCK_MONOTONIC, &next_);
    }
    void Wait() {
        if (!paced_) return;
        next_.tv_nsec += period_;
        if (next_.tv_nsec >= 1000000000) {
            next_.tv_nsec -= 1000000000;
            ++next_.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_, nullptr) != 0) {
        }
    }

  private:
    bool paced_;
    int64_t period_;
    timespec next_{};
};

// The runtime's libraries started once; then the screen the case asks for,
// opened anew when the one open is the other kind.
enum class Screen { None, Windowed, Full };

bool OpenRuntimeScreen(Screen wanted, int scale = 1) {
    static bool started = [] {
        StartProgram();
        return InitScreenLibrary() != 0 && OpenKeyboard() != 0 && OpenMouse() != 0;
    }();
    static Screen open = Screen::None;
    static int openScale = 0;
    if (!started) return false;
    if (open == wanted && (wanted == Screen::Full || openScale == scale)) return true;
    CloseCurrentScreen();
    open = Screen::None;
    // A window of its own for each scale (its number): a window takes the
    // scale when it is shown.
    SetWindowScale(scale);
    bool opened =
        wanted == Screen::Full
            ? OpenScreen(kWidth, kHeight, 32, "Present Bench") != 0
            : (WindowHandleOf(scale) != 0 ||
               OpenWindow(scale, 0, 0, kWidth, kHeight, "Present Bench", kGameWindowFlags) != 0) &&
                  OpenWindowedScreen(WindowHandleOf(scale), 0, 0, kWidth, kHeight, 0, 0, 0) != 0;
    if (opened) {
        open = wanted;
        openScale = scale;
    }
    return opened;
}

// The game's frame around the present: both event polls and the clear.
void RuntimeFrames(benchmark::State& state) {
    int64_t frame = 0;
    for (auto _ : state) {
        PollWindowEvent();
        PresentFrame();
        FillScreen(Colour(++frame));
        PollWindowEvent();
    }
}

void RuntimePresent(benchmark::State& state) {
    if (!OpenRuntimeScreen(Screen::Windowed, static_cast<int>(state.range(1)))) {
        state.SkipWithError("no windowed screen");
        return;
    }
    SetFrameLimit(state.range(0) != 0 ? 60 : 0);
    RuntimeFrames(state);
    SetFrameLimit(60);
}

// The full screen: the picture scaled to the desktop with its aspect kept,
// each one shown for its share of the display's refreshes.
void RuntimeFullScreen(benchmark::State& state) {
    if (!OpenRuntimeScreen(Screen::Full)) {
        state.SkipWithError("no full screen");
        return;
    }
    RuntimeFrames(state);
}

bool StartSdlVideo() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The bare renderer loop both renderer cases time: the 640 x 400 picture
// filled into a streaming texture, paced, copied to the window and presented
// (cleared first where bars may show). Releases what it is given.
void RunRenderer(benchmark::State& state, SDL_Window* window, SDL_Renderer* renderer, Pacer pacer,
                 bool logicalSize) {
    SDL_Texture* texture = renderer
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (texture == nullptr ||
        (logicalSize && SDL_RenderSetLogicalSize(renderer, kWidth, kHeight) != 0)) {
        state.SkipWithError(SDL_GetError());
    } else {
        int64_t frame = 0;
        for (auto _ : state) {
            SDL_PumpEvents();
            void* pixels = nullptr;
            int pitch = 0;
            SDL_LockTexture(texture, nullptr, &pixels, &pitch);
            Fill(pixels, pitch, Colour(++frame));
            SDL_UnlockTexture(texture);
            pacer.Wait();
            if (logicalSize) SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer(benchmark::State& state) {
    if (!StartSdlVideo()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int scale = static_cast<int>(state.range(1));
    SDL_Window* window =
        SDL_CreateWindow("Bare SDL renderer", 0, 0, kWidth * scale, kHeight * scale, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    RunRenderer(state, window, renderer, Pacer(state.range(0) != 0), false);
}

void SdlWindowSurface(benchmark::State& state) {
    if (!StartSdlVideo()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Bare SDL surface", 0, 0, kWidth, kHeight, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        Pacer pacer(state.range(0) != 0);
        int64_t frame = 0;
        for (auto _ : state) {
            SDL_PumpEvents();
            Fill(surface->pixels, surface->pitch, Colour(++frame));
            pacer.Wait();
            SDL_UpdateWindowSurface(window);
        }
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A bare SDL2 loop showing the same picture full screen as the runtime does:
// a desktop-size borderless window, the 640 x 400 texture scaled by the
// renderer (the one SDL picks, software without a GPU) with its aspect kept
// by the logical size, paced to the display's refreshes as the runtime is
// (60 Hz under Xvfb).
void SdlRendererFullScreen(benchmark::State& state) {
    if (!StartSdlVideo()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Made at the desktop's size: with no window manager (Xvfb) the flag alone
    // leaves the window as large as it was made.
    SDL_Rect desktop{0, 0, kWidth, kHeight};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_Window* window =
        SDL_CreateWindow("Bare SDL renderer, full screen", desktop.x, desktop.y, desktop.w,
                         desktop.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    RunRenderer(state, window, renderer, Pacer(true, kRefreshNanoseconds), true);
}

void XShm(benchmark::State& state) {
    XShmWindow* window = OpenXShmWindow(kWidth, kHeight);
    if (window == nullptr) {
        state.SkipWithError("no display with shared memory");
        return;
    }
    int pitch = 0;
    void* pixels = XShmPixels(window, &pitch);
    Pacer pacer(state.range(0) != 0);
    int64_t frame = 0;
    for (auto _ : state) {
        DrainXShmEvents(window);
        Fill(pixels, pitch, Colour(++frame));
        pacer.Wait();
        PutXShm(window);
    }
    CloseXShmWindow(window);
}

void Frames(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("paced")
        ->Arg(1)
        ->Arg(0)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(3.0);
}

void ScaledFrames(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"paced", "scale"})
        ->ArgsProduct({{1, 0}, {1, 2}})
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(3.0);
}

BENCHMARK(RuntimePresent)->Name("Present/Runtime")->Apply(ScaledFrames);
BENCHMARK(SdlRenderer)->Name("Present/SdlRenderer")->Apply(ScaledFrames);
BENCHMARK(SdlWindowSurface)->Name("Present/SdlWindowSurface")->Apply(Frames);
BENCHMARK(XShm)->Name("Present/XShm")->Apply(Frames);

// Full screen, paced only: the runtime's full screen always waits for the
// display.
void FullScreenFrames(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
}

BENCHMARK(RuntimeFullScreen)->Name("FullScreen/Runtime")->Apply(FullScreenFrames);
BENCHMARK(SdlRendererFullScreen)->Name("FullScreen/SdlRenderer")->Apply(FullScreenFrames);

}  // namespace

BENCHMARK_MAIN();
