// Presenting: the pacing of windowed and full-screen presents, focus loss of a
// full screen, the recovery after a lost flip, and the session lock of a
// windowed screen.
#include <cmath>  // std::abs
#include <vector>

#include "platform/display/refresh.h"     // RefreshesPerFrame
#include "platform/input/input_system.h"  // ExclusiveMouseWindow
#include "platform/system/system.h"
#include "runtime/input/input.h"
#include "tests/screen/screen_fixture.h"

namespace {

using platform::WindowHandle;

constexpr uint64_t kFrequency = 3579545;  // ticks a second
constexpr uint64_t kPeriod = 58681;       // kFrequency / 61
constexpr uint64_t kMillisecond = kFrequency / 1000;

class PresentTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        headless::SetPerformanceFrequency(kFrequency);
    }
    // Counter ticks that the next present takes.
    static uint64_t TimePresent() {
        uint64_t before = platform::PerformanceCounter();
        PresentFrame();
        return platform::PerformanceCounter() - before;
    }
};

TEST_F(PresentTest, WindowedPresentsAreAtLeastOnePeriodApartAndMostlySlept) {
    WindowHandle window = OpenWindowed();
    EXPECT_EQ(Screen().frameLimit.period, static_cast<int64_t>(kPeriod));
    int32_t shown = headless::WindowPresents();

    // The first present after the limit was set waits a whole period.
    uint64_t first = TimePresent();
    EXPECT_GT(first, kPeriod);
    uint64_t start = platform::PerformanceCounter();
    uint64_t slept = headless::SleptMilliseconds();
    for (int i = 0; i < 3; ++i) {
        uint64_t took = TimePresent();
        EXPECT_GT(took, kPeriod);
        EXPECT_LE(took, kPeriod + kMillisecond + 1);
    }
    // Every wait is slept, none spent watching the counter.
    EXPECT_GE(headless::SleptMilliseconds() - slept, 3u * 16u);
    EXPECT_GT(platform::PerformanceCounter() - start, 3 * kPeriod);
    EXPECT_EQ(headless::WindowPresents(), shown + 4);

    // A frame that took longer than the period is presented at once.
    headless::AdvanceClocks(20);
    EXPECT_EQ(TimePresent(), 0u);
    EXPECT_NE(headless::WindowPicture(window).width, 0);
}

TEST_F(PresentTest, PacingStartsAfreshAfterANewLimitOrACounterGoingBack) {
    OpenWindowed();
    TimePresent();
    headless::AdvanceClocks(100);
    EXPECT_EQ(TimePresent(), 0u);
    headless::AdvanceClocks(100);
    ASSERT_EQ(SetFrameLimit(60), 1);
    EXPECT_GT(TimePresent(), kPeriod);  // measured from this present, not the last

    headless::SetPerformanceCounter(1000);  // behind the last present
    uint64_t took = TimePresent();
    EXPECT_GT(took, kPeriod);
    EXPECT_LE(took, kPeriod + kMillisecond + 1);
}

TEST_F(PresentTest, ALittleLatenessIsMadeUpByTheNextWaitMoreStartsAfresh) {
    OpenWindowed();
    TimePresent();
    // Each case: how late the present comes past its due moment, and what
    // the next present then waits.
    struct Case {
        uint64_t late;
        uint64_t nextWait;
    };
    const Case cases[] = {
        {0, kPeriod + 1},
        {2 * kMillisecond, kPeriod + 1 - 2 * kMillisecond},  // a sleep that ended late
        {kPeriod - 1, 2},
        {kPeriod, kPeriod + 1},  // a stall or a long frame: counted from itself
        {3 * kPeriod, kPeriod + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        uint64_t due = platform::PerformanceCounter() + kPeriod + 1;
        headless::SetPerformanceCounter(due + c.late);
        EXPECT_EQ(TimePresent(), 0u);
        EXPECT_EQ(TimePresent(), c.nextWait);
    }
}

TEST_F(PresentTest, CounterPassingAPowerOfTwoAddsNoWait) {
    OpenWindowed();
    // The frame's work carries the counter across 2^31 or 2^32: the present
    // still comes one period after the last one, not a period after the crossing.
    for (uint64_t boundary : {uint64_t{1} << 31, uint64_t{1} << 32}) {
        SCOPED_TRACE(boundary);
        headless::SetPerformanceCounter(boundary - kPeriod - 10000);
        ASSERT_EQ(SetFrameLimit(60), 1);
        TimePresent();
        uint64_t last = platform::PerformanceCounter();
        ASSERT_LT(last, boundary);
        headless::SetPerformanceCounter(boundary + 100);
        PresentFrame();
        uint64_t interval = platform::PerformanceCounter() - last;
        EXPECT_GT(interval, kPeriod);
        EXPECT_LE(interval, kPeriod + kMillisecond + 1);
    }
}

TEST_F(PresentTest, FrameLimitRefusesWhatItCannotPace) {
    OpenWindowed();
    EXPECT_EQ(SetFrameLimit(-1), 0);
    EXPECT_EQ(Screen().frameLimit.rate, 60);
    headless::SetPerformanceFrequency(0);
    EXPECT_EQ(SetFrameLimit(30), 0);
    EXPECT_EQ(Screen().frameLimit.rate, 60);
    EXPECT_EQ(TimePresent(), 0u);  // no counter: no pacing, and no hang
    headless::SetPerformanceFrequency(kFrequency);
    ASSERT_EQ(SetFrameLimit(0), 1);
    EXPECT_EQ(TimePresent(), 0u);  // no limit
}

TEST(RefreshRule, EachRefreshRateGetsTheShareThatComesClosestToTheWindowedRate) {
    EXPECT_EQ(platform::RefreshesPerFrame(0), 1);  // a display that names no rate
    for (int32_t hertz = 50; hertz <= 360; ++hertz) {
        SCOPED_TRACE(hertz);
        int32_t n = platform::RefreshesPerFrame(hertz);
        ASSERT_GE(n, 1);
        if (hertz >= 60 && hertz <= 75) {
            EXPECT_EQ(n, 1);
        }
        double off = std::abs(double(hertz) / n - 61.0);
        for (int32_t other = 1; other <= hertz / 30; ++other) {
            EXPECT_LE(off, std::abs(double(hertz) / other - 61.0)) << "every " << other;
        }
    }
}

TEST(RefreshRule, PresentsThatDoNotWaitForTheRefreshAreFound) {
    constexpr uint64_t kHz = 1000000;  // counter ticks a second
    struct Case {
        const char* what;
        int32_t rate, refreshes;
        uint64_t interval;  // counter ticks between pictures
        bool waits;
    };
    const Case cases[] = {
        {"60 Hz, every refresh", 60, 1, kHz / 60, true},
        {"late frames prove nothing", 60, 1, kHz / 20, true},
        {"some quick frames in a stretch", 60, 1, kHz / 100, true},
        {"presents that return at once", 60, 1, 200, false},
        {"144 Hz, every second refresh, unpaced", 144, 2, kHz / 200, false},
        {"144 Hz, every second refresh", 144, 2, kHz / 72, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::VsyncWatch watch;
        uint64_t now = 5000;
        bool waits = true;
        for (int32_t frame = 0; frame <= platform::kVsyncWatchFrames && waits; ++frame) {
            waits = platform::PresentsWaitForRefresh(&watch, now, kHz, c.rate, c.refreshes);
            now += c.interval;
        }
        EXPECT_EQ(waits, c.waits);
    }
    // Nothing to go by: the presents are taken at their word.
    platform::VsyncWatch watch;
    for (int32_t frame = 0; frame <= 2 * platform::kVsyncWatchFrames; ++frame)
        EXPECT_TRUE(platform::PresentsWaitForRefresh(&watch, 0, 0, 60, 1));
}

TEST_F(PresentTest, AFullScreenShowsAboutSixtyFramesASecondOnEveryDisplay) {
    struct Display {
        int32_t hertz;
        int32_t frames;  // a second
    };
    const Display displays[] = {{60, 60}, {75, 75}, {120, 60}, {144, 72}, {165, 55}, {240, 60}};
    OpenFull();
    for (bool vsync : {true, false}) {
        for (const Display& display : displays) {
            SCOPED_TRACE(testing::Message() << display.hertz << " Hz, vsync " << vsync);
            headless::SetDisplayRefresh(display.hertz, vsync);
            PresentFrame();  // the second is counted from a frame shown
            uint64_t end = platform::PerformanceCounter() + kFrequency;
            int32_t frames = 0;
            int32_t shown = headless::FullScreen().presents;
            while (platform::PerformanceCounter() < end) {
                headless::AdvanceClocks(3);  // the frame's own work
                PresentFrame();
                ++frames;
            }
            EXPECT_NEAR(frames, display.frames, 1);
            EXPECT_EQ(headless::FullScreen().presents, shown + frames);
        }
    }
}

int lostFocusRuns = 0;
void CountLostFocus() {
    ++lostFocusRuns;
}

TEST_F(PresentTest, FullScreenFocusLossRunsTheRoutineOncePerLoss) {
    OpenFull();
    WindowHandle hidden = ScreenWindow();
    lostFocusRuns = 0;
    Screen().lostFocus = CountLostFocus;

    platform::SendMessage(hidden, platform::WM_KEYUP, platform::VK_SPACE, 0);
    EXPECT_EQ(lostFocusRuns, 0);
    platform::SendMessage(hidden, platform::WM_KEYUP, platform::VK_TAB, 0);
    platform::SendMessage(hidden, platform::WM_SYSKEYUP, platform::VK_MENU, 0);
    EXPECT_EQ(lostFocusRuns, 1);
    EXPECT_EQ(ScreenHasFocus(), 1);  // a key alone does not take the focus

    WindowHandle other = headless::CreateOtherProgramWindow("other");
    headless::GiveDesktopFocus(other);
    EXPECT_EQ(lostFocusRuns, 1);  // already ran for this loss
    EXPECT_EQ(ScreenHasFocus(), 0);

    headless::GiveDesktopFocus(hidden);
    EXPECT_EQ(ScreenHasFocus(), 1);
    headless::GiveDesktopFocus(other);
    EXPECT_EQ(lostFocusRuns, 2);
    platform::SendMessage(hidden, platform::WM_KEYUP, platform::VK_TAB, 0);
    EXPECT_EQ(lostFocusRuns, 2);
}

TEST_F(PresentTest, LosingTheFocusBacksTheSpritesUpAndGivesUpTheMouse) {
    ASSERT_EQ(OpenMouse(), 1);
    OpenFull();
    SpriteRecord* sprite = MakeSprite(0, 5, 3, 0x5A);
    ReadMouse();
    EXPECT_EQ(platform::ExclusiveMouseWindow(), ScreenWindow());

    platform::SendMessage(ScreenWindow(), platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
    EXPECT_EQ(platform::ExclusiveMouseWindow(), 0);
    ASSERT_NE(sprite->backup, nullptr);
    int32_t rowBytes;
    std::memcpy(&rowBytes, sprite->backup, sizeof rowBytes);
    ASSERT_GE(rowBytes, 5 * 4);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t i = 0; i < 5 * 4; ++i)
            ASSERT_EQ(sprite->backup[sizeof rowBytes + y * rowBytes + i], 0x5A);
    CloseMouse();
}

TEST_F(PresentTest, InactiveFullScreenOnlyPumpsMessages) {
    OpenFull();
    headless::GiveDesktopFocus(headless::CreateOtherProgramWindow("other"));
    int32_t presents = headless::FullScreen().presents;
    platform::PostMessage(0, platform::WM_USER, 0, 0);
    PresentFrame();
    platform::Message message;
    EXPECT_FALSE(platform::PeekMessage(&message, false));
    EXPECT_EQ(headless::FullScreen().presents, presents);
    EXPECT_EQ(ScreenHasFocus(), 0);

    headless::GiveDesktopFocus(ScreenWindow());
    PresentFrame();
    EXPECT_EQ(headless::FullScreen().presents, presents + 1);
}

TEST_F(PresentTest, WindowedScreenWithoutTheForegroundHasNoFocusButStillPresents) {
    WindowHandle window = OpenWindowed();
    headless::GiveDesktopFocus(window);
    EXPECT_EQ(ScreenHasFocus(), 1);
    headless::GiveDesktopFocus(headless::CreateOtherProgramWindow("other"));
    EXPECT_EQ(ScreenHasFocus(), 0);
    int32_t shown = headless::WindowPresents();
    PresentFrame();
    EXPECT_EQ(headless::WindowPresents(), shown + 1);
}

TEST_F(PresentTest, LostFlipRestoresTheDisplayAndTheSpritePixels) {
    OpenFull();
    // An odd width: the saved rows and the sprite's rows differ in length.
    SpriteRecord* odd = MakeSprite(0, 5, 3, 0x21);
    SpriteRecord* wide = MakeSprite(1, 40, 7, 0x42);
    std::vector<uint8_t> oddPixels = Pixels(odd->surface);
    std::vector<uint8_t> widePixels = Pixels(wide->surface);
    int32_t presents = headless::FullScreen().presents;

    WindowHandle other = headless::CreateOtherProgramWindow("other");
    headless::GiveDesktopFocus(other);
    headless::TakeSurfacesAway();
    headless::GiveDesktopFocus(ScreenWindow());

    PresentFrame();  // the flip finds the surfaces lost: recovery, nothing shown
    EXPECT_EQ(headless::FullScreen().presents, presents);
    EXPECT_EQ(headless::FullScreen().window, ScreenWindow());
    EXPECT_EQ(platform::IsLost(Screen().primary), platform::DD_OK);
    EXPECT_EQ(Pixels(odd->surface), oddPixels);
    EXPECT_EQ(Pixels(wide->surface), widePixels);
    EXPECT_EQ(odd->backup, nullptr);
    EXPECT_EQ(wide->backup, nullptr);

    PresentFrame();
    EXPECT_EQ(headless::FullScreen().presents, presents + 1);

    // Lost without a backup (no focus loss seen): the surfaces come back empty.
    headless::TakeSurfacesAway();
    PresentFrame();
    EXPECT_EQ(platform::IsLost(odd->surface), platform::DD_OK);
    EXPECT_EQ(Pixels(odd->surface), std::vector<uint8_t>(oddPixels.size(), 0));
}

TEST_F(PresentTest, BackupsGoOnceAFlipSucceedsAndTheNextLossTakesFreshOnes) {
    OpenFull();
    SpriteRecord* sprite = MakeSprite(0, 5, 3, 0x21);
    WindowHandle other = headless::CreateOtherProgramWindow("other");
    size_t blocks = platform::HeapBlockCount(ProgramHeap);

    // Away and back without losing the display: the flip succeeds.
    headless::GiveDesktopFocus(other);
    headless::GiveDesktopFocus(ScreenWindow());
    ASSERT_NE(sprite->backup, nullptr);
    PresentFrame();
    EXPECT_EQ(sprite->backup, nullptr);
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocks);

    // The sprite changes; the next loss takes the display away for real.
    FillSurface(sprite->surface, 0x42);
    std::vector<uint8_t> changed = Pixels(sprite->surface);
    headless::GiveDesktopFocus(other);
    headless::TakeSurfacesAway();
    headless::GiveDesktopFocus(ScreenWindow());
    PresentFrame();
    EXPECT_EQ(Pixels(sprite->surface), changed);
}

TEST_F(PresentTest, SessionLockAndUnlockKeepTheSpritePixels) {
    WindowHandle window = OpenWindowed();
    SpriteRecord* sprite = MakeSprite(3, 7, 5, 0x37);
    std::vector<uint8_t> pixels = Pixels(sprite->surface);

    EXPECT_EQ(platform::SendMessage(window, platform::WM_WTSSESSION_CHANGE,
                                    platform::WTS_SESSION_LOCK, 0),
              0);
    EXPECT_NE(sprite->backup, nullptr);
    headless::TakeSurfacesAway();
    EXPECT_EQ(platform::SendMessage(window, platform::WM_WTSSESSION_CHANGE,
                                    platform::WTS_SESSION_UNLOCK, 0),
              0);
    EXPECT_EQ(platform::IsLost(Screen().primary), platform::DD_OK);
    EXPECT_EQ(platform::IsLost(Screen().backBuffer), platform::DD_OK);
    EXPECT_EQ(Pixels(sprite->surface), pixels);
    EXPECT_EQ(sprite->backup, nullptr);
}

TEST_F(PresentTest, HiddenWindowIgnoresCloseAndPaintsNothing) {
    WindowHandle hidden = ScreenWindow();
    EXPECT_EQ(platform::SendMessage(hidden, platform::WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(platform::IsWindow(hidden));
    EXPECT_EQ(platform::SendMessage(hidden, platform::WM_PAINT, 0, 0), 1);
    EXPECT_EQ(platform::SendMessage(hidden, platform::WM_ERASEBKGND, 0, 0), 1);
}

}  // namespace
