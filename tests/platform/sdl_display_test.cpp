// The SDL backend's presenting, on SDL's dummy video driver (a 1024 x 768
// display kept in memory, shown through the window surfaces): pixels shown in
// a window land at their client position, and the full screen shows its
// picture scaled with the aspect kept and black bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/windows/window_system.h"
#include "platform/windows/windows.h"

namespace {

using namespace platform;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr PixelFormat kFormat{32, 0xFF0000, 0xFF00, 0xFF};

intptr_t Proc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A picture of one colour per half, left and right.
struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    Picture(int w, int h, uint32_t left, uint32_t right) : width(w), height(h), pixels(w * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * w + x] = x < w / 2 ? left : right;
    }
    backend::PixelRegion Region() const {
        return backend::PixelRegion{reinterpret_cast<const uint8_t*>(pixels.data()), width * 4,
                                    width, height, kFormat};
    }
};

class SdlDisplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_TRUE(sdl::StartVideo()) << SDL_GetError();
    }
    void SetUp() override {
        ResetWindowSystem();
        UnregisterWindowClass("DisplayTest");
        ASSERT_TRUE(RegisterWindowClass("DisplayTest", Proc, 0));
    }
    void TearDown() override { ResetWindowSystem(); }

    // What the window shows at x, y of its client area, as ARGB: without a
    // GPU its surface holds it.
    static uint32_t Shown(WindowHandle window, int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl::SdlWindowOf(window));
        if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
            ADD_FAILURE() << "the window shows nothing at " << x << "," << y;
            return 0;
        }
        uint32_t pixel = 0;
        const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                            x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(1, 1, surface->format->format, at, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel;
    }
};

TEST_F(SdlDisplay, ScreensAre32BitRedHigh) {
    PixelFormat desktop = backend::DesktopPixelFormat();
    EXPECT_EQ(
        (std::vector<uint32_t>{desktop.bits, desktop.redMask, desktop.greenMask, desktop.blueMask}),
        (std::vector<uint32_t>{32, 0xFF0000, 0xFF00, 0xFF}));
    PixelFormat full{};
    EXPECT_TRUE(backend::FullScreenPixelFormat(32, &full));
    EXPECT_EQ(full.redMask, 0xFF0000u);
    for (int32_t bits : {8, 15, 16, 24}) EXPECT_FALSE(backend::FullScreenPixelFormat(bits, &full));
}

TEST_F(SdlDisplay, PixelsLandAtTheirClientPositionAndTheRestStays) {
    WindowHandle window =
        CreateWindow("DisplayTest", "Shown", WS_POPUP | WS_VISIBLE, 0, 100, 80, 64, 40, 0);
    // No GPU here: no renderer, the window's own surface shows the pixels.
    ASSERT_EQ(SDL_GetRenderer(sdl::SdlWindowOf(window)), nullptr);

    Picture first(8, 4, kRed, kBlue);
    backend::ShowInWindow(window, first.Region(), Point{10, 5});
    Picture second(2, 2, kBlue, kBlue);
    backend::ShowInWindow(window, second.Region(), Point{0, 0});
    EXPECT_EQ(Shown(window, 0, 0), kBlue);
    EXPECT_EQ(Shown(window, 10, 5), kRed);  // the first copy is still there
    EXPECT_EQ(Shown(window, 13, 8), kRed);
    EXPECT_EQ(Shown(window, 14, 8), kBlue);
    EXPECT_EQ(Shown(window, 17, 8), kBlue);
    EXPECT_EQ(Shown(window, 18, 8), kBlack);
    EXPECT_EQ(Shown(window, 10, 9), kBlack);

    // Reaching past the client area: cut, not written beyond it.
    backend::ShowInWindow(window, first.Region(), Point{60, 38});
    EXPECT_EQ(Shown(window, 63, 39), kRed);
    backend::ShowInWindow(window, first.Region(), Point{-6, -3});
    EXPECT_EQ(Shown(window, 0, 0), kBlue);
    EXPECT_EQ(Shown(window, 1, 0), kBlue);  // x 7 of the picture

    // Another format is converted: 16-bit 5-6-5 red.
    uint16_t red565[4] = {0xF800, 0xF800, 0xF800, 0xF800};
    backend::PixelRegion region{reinterpret_cast<const uint8_t*>(red565), 4, 2, 2,
                                PixelFormat{16, 0xF800, 0x07E0, 0x001F}};
    backend::ShowInWindow(window, region, Point{30, 30});
    EXPECT_EQ(Shown(window, 31, 31), kRed);
}

TEST_F(SdlDisplay, AFixedWindowOpensAtItsScaleAndItsPictureFillsIt) {
    ASSERT_TRUE(SetWindowScale(2));
    WindowHandle window = CreateWindow(
        "DisplayTest", "Scaled", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 300, 250, 64, 40, 0);
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    ASSERT_NE(sdlWindow, nullptr);
    // Twice as large, centred where the client area was; the desktop may
    // size it. The client area keeps its size and follows it to the desktop.
    int x, y, w, h;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{268, 230, 128, 80}));
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE);
    Rect client{};
    GetClientRect(window, &client);
    Point origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ((std::vector<int>{origin.x, origin.y, client.right, client.bottom}),
              (std::vector<int>{268, 230, 64, 40}));

    struct Probe {
        int x, y;
        uint32_t colour;
    };
    auto expectShown = [&](std::initializer_list<Probe> probes) {
        for (const Probe& probe : probes) {
            SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
            EXPECT_EQ(Shown(window, probe.x, probe.y), probe.colour);
        }
    };
    Picture picture(64, 40, kRed, kBlue);
    backend::ShowInWindow(window, picture.Region(), Point{0, 0});
    expectShown({{0, 0, kRed}, {63, 79, kRed}, {64, 0, kBlue}, {127, 79, kBlue}});
    // A part lands at its place, at the scale; the rest stays.
    Picture corner(2, 2, kBlue, kBlue);
    backend::ShowInWindow(window, corner.Region(), Point{0, 0});
    expectShown({{0, 0, kBlue}, {3, 3, kBlue}, {4, 4, kRed}, {64, 40, kBlue}});

    // Made wider by the desktop: 160 x 100 in the middle, bars at the sides,
    // shown at once; the client area stays.
    SDL_SetWindowSize(sdlWindow, 256, 100);
    Message message{};
    while (PeekMessage(&message, true)) {
        if (message.message == WM_PAINT) ValidateRect(message.window);
    }
    expectShown({{47, 50, kBlack},
                 {48, 0, kBlue},
                 {48, 50, kRed},
                 {127, 99, kRed},
                 {128, 0, kBlue},
                 {207, 50, kBlue},
                 {208, 50, kBlack}});
    GetClientRect(window, &client);
    EXPECT_EQ((std::vector<int>{client.right, client.bottom}), (std::vector<int>{64, 40}));
}

TEST_F(SdlDisplay, TheFullScreenShowsThePictureScaledWithBars) {
    // Not shown yet, as the screen's own window is when its mode is set.
    WindowHandle window = CreateWindow("DisplayTest", "Full", WS_POPUP, 0, 0, 0, 1, 1, 0);
    ASSERT_TRUE(backend::EnterFullScreen(window, 64, 40));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<uint32_t>(SDL_WINDOW_FULLSCREEN_DESKTOP));

    // 1024 x 768 shows 64 x 40 at 16 times: 1024 x 640, bars of 64 above and
    // below, the halves meeting at the middle column.
    Picture picture(64, 40, kRed, kBlue);
    backend::ShowFullScreen(window, picture.Region());
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {0, 0, kBlack},    {0, 63, kBlack},    {0, 64, kRed},       {511, 400, kRed},
        {512, 400, kBlue}, {1023, 703, kBlue}, {1023, 704, kBlack}, {1023, 767, kBlack},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(Shown(window, probe.x, probe.y), probe.colour);
    }

    // A new mode changes only the picture's size: 32 x 32 is 24 times, with
    // bars at the sides.
    ASSERT_TRUE(backend::EnterFullScreen(window, 32, 32));
    Picture square(32, 32, kBlue, kRed);
    backend::ShowFullScreen(window, square.Region());
    EXPECT_EQ(Shown(window, 127, 384), kBlack);
    EXPECT_EQ(Shown(window, 128, 384), kBlue);
    EXPECT_EQ(Shown(window, 895, 384), kRed);
    EXPECT_EQ(Shown(window, 896, 384), kBlack);

    // Copies meant for a window do not reach the full screen.
    Picture other(4, 4, kRed, kRed);
    backend::ShowInWindow(window, other.Region(), Point{0, 0});
    EXPECT_EQ(Shown(window, 0, 0), kBlack);

    backend::LeaveFullScreen(window);
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Nothing is shown as the full screen any more.
    backend::ShowFullScreen(window, picture.Region());
}

TEST_F(SdlDisplay, FlipsWithoutVsyncComeOneRefreshApart) {
    // The dummy display's renderer cannot wait for a refresh: the clock does,
    // at 60 a second, as the display names no rate.
    WindowHandle window = CreateWindow("DisplayTest", "Full", WS_POPUP, 0, 0, 0, 1, 1, 0);
    ASSERT_TRUE(backend::EnterFullScreen(window, 64, 40));
    ShowWindow(window, SW_SHOWMAXIMIZED);
    Picture picture(64, 40, kRed, kBlue);
    backend::ShowFullScreen(window, picture.Region());
    uint64_t start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 6; ++i) backend::ShowFullScreen(window, picture.Region());
    double milliseconds = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    // Six refreshes, less the first flip's own work after its wait. A late
    // wake is made up by the next wait, so a loaded machine can take off up to
    // a refresh more; unpaced flips would take next to nothing.
    EXPECT_GE(milliseconds, 4 * 1000.0 / 60);
}

TEST_F(SdlDisplay, AFullScreenWindowThatGoesAwayGivesTheCursorBack) {
    WindowHandle window = CreateWindow("DisplayTest", "Full", WS_POPUP, 0, 0, 0, 1, 1, 0);
    ASSERT_TRUE(backend::EnterFullScreen(window, 64, 40));
    ShowWindow(window, SW_SHOWMAXIMIZED);
    // Hidden by the program while the full screen is open: it stays hidden.
    ShowCursor(false);
    ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    DestroyWindow(window);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Picture picture(64, 40, kRed, kBlue);
    backend::ShowFullScreen(window, picture.Region());  // a window that is gone: nothing
    EXPECT_FALSE(backend::EnterFullScreen(0, 64, 40));
    EXPECT_FALSE(backend::EnterFullScreen(window, 0, 40));
}

}  // namespace
