// Opening and closing screens: full and windowed, the pixel format codes,
// failed opens, re-opening, subclassing, placement in the window, the back
// buffer's drawing output and the blend table.
#include <string>

#include "platform/display/display_internal.h"  // the surfaces a device holds
#include "platform/gdi/gdi.h"
#include "runtime/drawing/drawing_output.h"
#include "tests/screen/screen_fixture.h"

namespace {

using platform::WindowHandle;

std::string TitleOf(WindowHandle window) {
    char title[64];
    platform::GetWindowText(window, title, sizeof title);
    return title;
}

// Writes a distinct value into every pixel of a 32-bit surface: x + 1000 y + 1.
void NumberPixels(platform::Surface* surface) {
    platform::LockedSurface locked{};
    ASSERT_EQ(platform::Lock(surface, &locked), platform::DD_OK);
    for (int32_t y = 0; y < locked.height; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(locked.pixels + static_cast<size_t>(y) * locked.pitch);
        for (int32_t x = 0; x < locked.width; ++x) row[x] = static_cast<uint32_t>(x + 1000 * y + 1);
    }
    platform::Unlock(surface);
}
constexpr uint32_t Numbered(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x + 1000 * y + 1);
}

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 400;

// The library's start without the fixture's.
using ScreenStartTest = RuntimeTest;

TEST_F(ScreenStartTest, StartFailsWithoutADisplayOrAKeyboard) {
    headless::FailInputSystem(true);
    EXPECT_EQ(InitScreenLibrary(), 0);
    EndScreenLibrary();
    headless::FailInputSystem(false);
    headless::SetDisplayAvailable(false);
    EXPECT_EQ(InitScreenLibrary(), 0);
    EndScreenLibrary();
    headless::SetDisplayAvailable(true);
    // Each end leaves nothing behind, so the library starts afresh.
    ASSERT_NE(InitScreenLibrary(), 0);
    EXPECT_NE(OpenScreen(kWidth, kHeight, 32, "Rockhail"), 0);
}

TEST_F(ScreenTest, FullScreenShowsTheHiddenWindowAndHidesTheCursorWhileOpen) {
    WindowHandle hidden = ScreenWindow();
    ASSERT_NE(hidden, 0);
    char className[64];
    platform::GetClassName(hidden, className, sizeof className);
    EXPECT_STREQ(className, "MultimediaBase Class");
    EXPECT_FALSE(platform::IsWindowVisible(hidden));

    OpenFull();
    EXPECT_EQ(ScreenWindow(), hidden);
    EXPECT_EQ(TitleOf(hidden), "Rockhail");
    EXPECT_TRUE(platform::IsWindowVisible(hidden));
    EXPECT_EQ(ScreenIsWindowed(), 0);
    EXPECT_EQ(ScreenWidth(), kWidth);
    EXPECT_EQ(ScreenHeight(), kHeight);
    EXPECT_EQ(ScreenDepth(), 32);
    EXPECT_EQ(ScreenPixelFormat(), 7);
    EXPECT_EQ(ScreenHasFocus(), 1);
    EXPECT_FALSE(headless::Cursor().visible);
    headless::FullScreenView full = headless::FullScreen();
    EXPECT_EQ(full.window, hidden);
    EXPECT_EQ(full.width, kWidth);
    EXPECT_EQ(full.height, kHeight);

    // What is drawn into the back buffer shows at the next present.
    platform::BltColorFill(Screen().backBuffer, nullptr, 0x123456);
    PresentFrame();
    full = headless::FullScreen();
    EXPECT_EQ(full.presents, 1);
    EXPECT_EQ(full.picture.Pixel(0, 0), 0x123456u);
    EXPECT_EQ(full.picture.Pixel(kWidth - 1, kHeight - 1), 0x123456u);

    CloseCurrentScreen();
    EXPECT_TRUE(headless::Cursor().visible);
    EXPECT_EQ(headless::Cursor().displayCount, 0);
    EXPECT_FALSE(platform::IsWindowVisible(hidden));
    EXPECT_EQ(headless::FullScreen().window, 0);
    EXPECT_EQ(Screen().primary, nullptr);
}

TEST_F(ScreenTest, WindowedScreenIsCopiedIntoItsWindowAndPacedAtSixty) {
    WindowHandle window = OpenWindowed();
    EXPECT_EQ(ScreenWindow(), window);
    EXPECT_EQ(ScreenIsWindowed(), 1);
    EXPECT_EQ(ScreenDepth(), 32);
    EXPECT_EQ(Screen().frameLimit.rate, 60);
    EXPECT_EQ(headless::Cursor().displayCount, 0);  // the cursor is the mouse library's here

    platform::BltColorFill(Screen().backBuffer, nullptr, 0xABCDEF);
    PresentFrame();
    headless::Picture shown = headless::WindowPicture(window);
    ASSERT_EQ(shown.width, kWidth);
    EXPECT_EQ(shown.Pixel(0, 0), 0xABCDEFu);
    EXPECT_EQ(shown.Pixel(kWidth - 1, kHeight - 1), 0xABCDEFu);

    // The limit goes with the screen that set it; one set by the caller stays.
    CloseCurrentScreen();
    EXPECT_EQ(Screen().frameLimit.rate, 0);
    EXPECT_EQ(ScreenWindow(), Screen().hiddenWindow);
    EXPECT_EQ(ScreenIsWindowed(), 0);
    SetFrameLimit(30);
    ASSERT_NE(OpenWindowedScreen(window, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
    CloseCurrentScreen();
    EXPECT_EQ(Screen().frameLimit.rate, 30);
}

TEST_F(ScreenTest, PixelFormatCodeFollowsTheDesktop) {
    struct Case {
        int32_t code;
        int32_t depth;
    };
    WindowHandle window = OpenWindow(0, 100, 50, kWidth, kHeight, "game");
    for (Case c : {Case{1, 8}, Case{2, 16}, Case{3, 16}, Case{4, 24}, Case{5, 24}, Case{6, 32},
                   Case{7, 32}}) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(headless::SetDesktopPixelFormat(c.code));
        ASSERT_NE(OpenWindowedScreen(window, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
        EXPECT_EQ(ScreenDepth(), c.depth);
        EXPECT_EQ(ScreenPixelFormat(), c.code);
        // A full screen of the desktop's depth has the desktop's format.
        ASSERT_NE(OpenScreen(kWidth, kHeight, c.depth, "Rockhail"), 0);
        EXPECT_EQ(ScreenPixelFormat(), c.code);
    }
}

TEST_F(ScreenTest, FailedOpensLeaveNoScreenAndTheCursorBalanced) {
    EXPECT_EQ(OpenWindowedScreen(0, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
    EXPECT_EQ(Screen().openedWidth, 0);
    EXPECT_EQ(Screen().frameLimit.rate, 0);
    EXPECT_EQ(ScreenWindow(), Screen().hiddenWindow);

    EXPECT_EQ(OpenScreen(kWidth, kHeight, 12, "Rockhail"), 0);  // no such depth
    EXPECT_EQ(Screen().openedWidth, 0);
    EXPECT_EQ(Screen().primary, nullptr);
    EXPECT_EQ(headless::FullScreen().window, 0);
    EXPECT_EQ(headless::Cursor().displayCount, 0);

    // So the next full screen still hides the cursor.
    OpenFull();
    EXPECT_FALSE(headless::Cursor().visible);
}

TEST_F(ScreenTest, ReopeningReleasesTheSpritesAndSurfacesOfTheScreenBefore) {
    OpenWindowed();
    MakeSprite(0, 8, 8, 1);
    MakeSprite(5, 8, 8, 2);
    ASSERT_NE(MakeSprite(AutoNumber, 8, 8, 3), nullptr);
    EXPECT_EQ(SpriteCount(), 3);
    EXPECT_EQ(Screen().device->surfaces.size(), 5u);  // primary, back buffer, sprites
    ASSERT_NE(GetScreenOutput(), nullptr);            // a drawing left open

    OpenFull();
    EXPECT_EQ(SpriteCount(), 0);
    EXPECT_EQ(Screen().device->surfaces.size(), 2u);  // the new primary and its back buffer
    EXPECT_EQ(Screen().drawing.held, SurfaceAccess::None);

    MakeSprite(1, 4, 4, 1);
    OpenWindowed();
    EXPECT_EQ(SpriteCount(), 0);
    EXPECT_EQ(Screen().device->surfaces.size(), 2u);
}

// Procedures of windows that are subclassed, counting what reaches them.
int firstCalls = 0;
int secondCalls = 0;
intptr_t FirstProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::WM_USER) ++firstCalls;
    return platform::DefWindowProc(window, message, wParam, lParam);
}
intptr_t SecondProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::WM_USER) ++secondCalls;
    return platform::DefWindowProc(window, message, wParam, lParam);
}
WindowHandle MakeWindow(const char* className, platform::WindowProc procedure) {
    platform::RegisterWindowClass(className, procedure, 0);
    return platform::CreateWindow(className, "", platform::WS_CAPTION | platform::WS_VISIBLE, 0, 10,
                                  10, 700, 500, 0);
}

TEST_F(ScreenTest, AWindowIsSubclassedOnceAndHandsOnToItsOwnProcedure) {
    firstCalls = secondCalls = 0;
    WindowHandle first = MakeWindow("ScreenTestFirst", FirstProc);
    WindowHandle second = MakeWindow("ScreenTestSecond", SecondProc);

    for (int i = 0; i < 2; ++i)
        ASSERT_NE(OpenWindowedScreen(first, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
    EXPECT_EQ(platform::GetWindowProc(first), ScreenWindowProc);
    EXPECT_EQ(platform::GetProp(first, "mx_dxpaint"), 1);
    platform::SendMessage(first, platform::WM_USER, 0, 0);
    EXPECT_EQ(firstCalls, 1);

    // A screen in another window leaves the first one's procedure in place.
    ASSERT_NE(OpenWindowedScreen(second, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
    ASSERT_NE(OpenWindowedScreen(first, 0, 0, kWidth, kHeight, 0, 0, 0), 0);
    platform::SendMessage(first, platform::WM_USER, 0, 0);
    platform::SendMessage(second, platform::WM_USER, 0, 0);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 1);
}

// Resizes a window so that its client area is width x height.
void SizeClient(WindowHandle window, int32_t width, int32_t height) {
    platform::Rect outer{0, 0, width, height};
    platform::AdjustWindowRect(&outer, platform::GetWindowStyle(window), 0);
    platform::Rect now{};
    platform::GetWindowRect(window, &now);
    platform::MoveWindow(window, now.left, now.top, outer.right - outer.left,
                         outer.bottom - outer.top, true);
}

TEST_F(ScreenTest, WithoutStretchTheBackBufferLandsOneToOneAtTheClientsTopLeft) {
    WindowHandle window = OpenWindowed();
    NumberPixels(Screen().backBuffer);
    struct Size {
        int32_t width, height;
    };
    for (Size size : {Size{kWidth, kHeight}, Size{300, 200}, Size{900, 700}}) {
        SCOPED_TRACE(size.width);
        SizeClient(window, size.width, size.height);
        PresentFrame();
        headless::Picture shown = headless::WindowPicture(window);
        ASSERT_EQ(shown.width, size.width);
        EXPECT_EQ(shown.Pixel(0, 0), Numbered(0, 0));
        EXPECT_EQ(shown.Pixel(size.width - 1, size.height - 1),
                  size.width <= kWidth ? Numbered(size.width - 1, size.height - 1) : 0u);
        EXPECT_EQ(shown.Pixel(kWidth, 0), 0u);  // nothing right of the screen
    }
}

TEST_F(ScreenTest, WithStretchTheBackBufferCoversTheClientAreaLessTheOffsets) {
    headless::SetDesktopSize(1920, 1080);
    // Offsets left 10, top 20, right 30, bottom 40.
    WindowHandle window = OpenWindowed(10, 20, 1, 30, 40);
    NumberPixels(Screen().backBuffer);
    // Twice the screen's size inside the offsets; the new insets come with
    // the resize.
    SizeClient(window, 2 * kWidth + 40, 2 * kHeight + 60);
    PresentFrame();
    headless::Picture shown = headless::WindowPicture(window);
    ASSERT_EQ(shown.width, 2 * kWidth + 40);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{kWidth - 1, kHeight - 1},
                        std::pair{317, 211}}) {
        EXPECT_EQ(shown.Pixel(10 + 2 * x, 20 + 2 * y), Numbered(x, y));
        EXPECT_EQ(shown.Pixel(11 + 2 * x, 21 + 2 * y), Numbered(x, y));
    }
    EXPECT_EQ(shown.Pixel(9, 20), 0u);
    EXPECT_EQ(shown.Pixel(10, 19), 0u);
    EXPECT_EQ(shown.Pixel(10 + 2 * kWidth, 20), 0u);
    EXPECT_EQ(shown.Pixel(10, 20 + 2 * kHeight), 0u);
}

TEST_F(ScreenTest, ScreenOutputIsHandedOutOnceUntilTheDrawingStops) {
    EXPECT_EQ(GetScreenOutput(), nullptr);  // no screen
    OpenWindowed();
    DrawingOutput* output = GetScreenOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->kind, OutputDirectAccess);
    EXPECT_NE(output->context, nullptr);
    EXPECT_NE(output->pixels, nullptr);
    EXPECT_GE(output->pitch, kWidth * 4);
    EXPECT_EQ(output->width, kWidth);
    EXPECT_EQ(output->height, kHeight);
    EXPECT_EQ(output->depth, 32);
    EXPECT_EQ(output->pixelFormat, 7);
    EXPECT_EQ(GetScreenOutput(), nullptr);

    // Pixel access and context access take turns on the back buffer.
    uint8_t* pixels = output->getPixels();
    ASSERT_EQ(pixels, output->pixels);
    reinterpret_cast<uint32_t*>(pixels)[3] = 0x00FF00;
    platform::DeviceContext* context = output->getContext();
    ASSERT_NE(context, nullptr);
    platform::Rect box{0, 1, 2, 2};
    EXPECT_NE(platform::FillRect(context, &box, platform::GetStockObject(platform::WHITE_BRUSH)),
              0);
    output->stop();
    std::vector<uint8_t> back = Pixels(Screen().backBuffer);
    EXPECT_EQ(back[3 * 4 + 1], 0xFF);           // the point, green
    EXPECT_EQ(back[kWidth * 4], 0xFF);          // the box's first pixel, white
    EXPECT_EQ(back[kWidth * 4 + 2 * 4], 0x00);  // right of the box

    output = GetScreenOutput();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->getPixels(), nullptr);
    // A present closes a drawing that was left open.
    PresentFrame();
    EXPECT_EQ(Screen().drawing.held, SurfaceAccess::None);
    EXPECT_NE(GetScreenOutput(), nullptr);
}

TEST_F(ScreenTest, BlendTableWeighsAValueOutOf255) {
    struct Case {
        int v, j, expected;
    };
    for (Case c : {Case{255, 255, 256}, Case{255, 128, 129}, Case{255, 127, 128},
                   Case{128, 128, 64}, Case{255, 1, 2}, Case{1, 255, 1}, Case{0, 200, 0}})
        EXPECT_EQ(Screen().weighed[c.j][c.v], c.expected) << c.v << ", " << c.j;
    // Every entry, whatever the table's layout: v weighed by j.
    int wrong = 0;
    for (int v = 0; v < 256; ++v)
        for (int j = 0; j < 256; ++j)
            if (Screen().weighed[j][v] != v * 256 / (65280 / (j + 1))) {
                ADD_FAILURE() << "v " << v << ", j " << j << ": " << Screen().weighed[j][v];
                if (++wrong == 5) return;
            }
}

}  // namespace
