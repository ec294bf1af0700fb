// The program as it runs: start-up and its failures, the display question,
// the assets, the title loop, the frame loop's events, the round's end and
// restart, the fire inputs, the pause, and the whole game from start to end.
#include <cstdint>
#include <cstring>  // memcpy
#include <string>
#include <vector>

#include "platform/windows/windows.h"
#include "tests/game/game_fixture.h"

namespace {

using FlowTest = GameTest;

// A message the desktop sends the game's window: the window procedure queues
// its event.
void Send(platform::WindowHandle window, uint32_t message) {
    uintptr_t wParam = message == platform::WM_SIZE ? platform::SIZE_RESTORED : 0;
    intptr_t lParam = message == platform::WM_SIZE ? (400 << 16 | 640) : 0;
    platform::SendMessage(window, message, wParam, lParam);
}

std::string WindowTitle(platform::WindowHandle window) {
    char title[64] = {};
    platform::GetWindowText(window, title, sizeof title);
    return title;
}

TEST_F(FlowTest, AnsweringNoOpensTheGameWindow) {
    StartWindowed();
    EXPECT_EQ(headless::MessageBoxCount(), 1);
    headless::MessageBoxRecord box = headless::LastMessageBox();
    EXPECT_EQ(box.title, "Fullscreen / Windowed");
    EXPECT_EQ(box.text, "Do you want to switch to full screen mode?");
    EXPECT_EQ(box.flags, 4u);

    EXPECT_EQ(WindowTitle(window_), "Rockhail By Varek / Lumora");
    platform::Rect client{};
    ASSERT_TRUE(platform::GetClientRect(window_, &client));
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 400);
    EXPECT_EQ(ScreenIsWindowed(), 1);
    EXPECT_EQ(ScreenWindow(), window_);
    EXPECT_EQ(headless::FullScreen().window, 0);
}

class FullScreenAnswerTest : public GameTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FullScreenAnswerTest, AnyOtherAnswerOpensTheFullScreen) {
    headless::QueueMessageBoxAnswer(GetParam());
    ASSERT_TRUE(StartGame());
    headless::FullScreenView full = headless::FullScreen();
    EXPECT_NE(full.window, 0);
    EXPECT_EQ(full.width, 640);
    EXPECT_EQ(full.height, 400);
    EXPECT_EQ(ScreenIsWindowed(), 0);
    EXPECT_EQ(ScreenDepth(), 32);
    EXPECT_EQ(WindowHandleOf(kGameWindow), 0);
    EXPECT_EQ(WindowTitle(full.window), "Rockhail");

    // It plays there too.
    headless::PressKey(KeyReturn);
    ASSERT_EQ(TitlePass(), Step::Play);
    EXPECT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(FramePass(), Step::Continue);
    EXPECT_GE(headless::FullScreen().presents, 1);
}

// 6 Yes, 1 OK, 2 Cancel, 0 a box that could not be shown.
INSTANTIATE_TEST_SUITE_P(Answers, FullScreenAnswerTest, ::testing::Values(6, 1, 2, 0));

struct Failure {
    const char* name;
    void (*fail)();
};

class FailingLibraryTest : public GameTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingLibraryTest, ShowsInitFailedAndEnds) {
    GetParam().fail();
    EXPECT_FALSE(GameMain());  // the program ends with 1
    EXPECT_EQ(headless::MessageBoxCount(), 1) << "no display question";
    headless::MessageBoxRecord box = headless::LastMessageBox();
    EXPECT_EQ(box.title, "Init Failed!");
    EXPECT_EQ(box.text, "Can't open DirectX 7 or later");
    EXPECT_EQ(box.flags, 0u);
    EXPECT_EQ(WindowHandleOf(kGameWindow), 0);
    EXPECT_EQ(headless::FullScreen().window, 0);
    // The fixture's end checks that every device opened so far is given back.
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, FailingLibraryTest,
    ::testing::Values(Failure{"Display", [] { headless::SetDisplayAvailable(false); }},
                      Failure{"InputSystem", [] { headless::FailInputSystem(true); }},
                      Failure{"Keyboard", [] { headless::FailKeyboardDevice(true); }},
                      Failure{"Sound", [] { headless::FailAudioOutput(true); }},
                      Failure{"Mouse", [] { headless::FailMouseDevice(true); }}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

struct FailedOpening {
    const char* name;
    int32_t answer;
    bool windowFails;  // otherwise the display goes
    const char* text;
};

class FailedOpeningTest : public GameTest, public ::testing::WithParamInterface<FailedOpening> {};

// The libraries are up, the display question is answered, and the opening of
// the window or the screen fails: the "Error" box names the call, and nothing
// is opened or loaded after it.
TEST_P(FailedOpeningTest, ShowsItsErrorBoxAndEnds) {
    bool windowFails = GetParam().windowFails;
    headless::SetMessageBoxHook([windowFails] {
        if (windowFails)
            headless::FailWindowCreation(true);
        else
            headless::SetDisplayAvailable(false);
    });
    headless::QueueMessageBoxAnswer(GetParam().answer);
    EXPECT_FALSE(StartGame());
    EXPECT_EQ(headless::MessageBoxCount(), 2);
    headless::MessageBoxRecord box = headless::LastMessageBox();
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.flags, 0u);
    EXPECT_EQ(headless::FullScreen().window, 0);
    EXPECT_EQ(GetSpriteWidth(kShipSprite), 0);
    EXPECT_EQ(SoundOf(kShotSound), nullptr);
    // The fixture's end checks that every device opened so far is given back.
}

INSTANTIATE_TEST_SUITE_P(Openings, FailedOpeningTest,
                         ::testing::Values(FailedOpening{"Window", kAnswerNo, true,
                                                         "OpenWindow Failed"},
                                           FailedOpening{"WindowedScreen", kAnswerNo, false,
                                                         "OpenWindowedScreen Failed"},
                                           FailedOpening{"Screen", 6, false, "OpenScreen Failed"}),
                         [](const ::testing::TestParamInfo<FailedOpening>& info) {
                             return std::string(info.param.name);
                         });

// The ship's height is read once sprite 0 exists and before the starfield is
// made; every picture is under its number with its size.
TEST_F(FlowTest, StartUpLoadsEveryAssetUnderItsNumber) {
    StartWindowed();
    struct Size {
        intptr_t sprite;
        int32_t width;
        int32_t height;
    };
    const Size sizes[] = {
        {0, 29, 21},  {1, 1280, 400}, {2, 18, 20},   {3, 17, 20},  {4, 19, 20},  {5, 19, 20},
        {6, 19, 20},  {7, 17, 20},    {8, 18, 20},   {9, 19, 19},  {10, 17, 20}, {11, 19, 20},
        {12, 34, 34}, {13, 34, 34},   {14, 34, 34},  {15, 34, 34}, {16, 16, 8},  {17, 17, 15},
        {18, 18, 20}, {19, 20, 14},   {99, 185, 28}, {100, 15, 6}, {101, 15, 6}, {102, 15, 6},
        {103, 15, 6}, {20, 0, 0},     {98, 0, 0},    {104, 0, 0},
    };
    for (const Size& size : sizes) {
        EXPECT_EQ(GetSpriteWidth(size.sprite), size.width) << size.sprite;
        EXPECT_EQ(GetSpriteHeight(size.sprite), size.height) << size.sprite;
    }
    for (intptr_t sound : {kShotSound, kCrashSound, kHitSound})
        EXPECT_NE(SoundOf(sound), nullptr) << sound;
    EXPECT_EQ(SoundOf(3), nullptr);

    EXPECT_EQ(game.shipHeight, 21);
    EXPECT_EQ(game.shipY, 189.5f);
    EXPECT_EQ(game.shipX, 40.0f);
    EXPECT_EQ(game.shipVelocity, 0.0f);
    EXPECT_EQ(game.fireCooldown, 30);
    EXPECT_EQ(game.backgroundX, 0.0f);
    EXPECT_EQ(FieldCount(), 0);
}

TEST_F(FlowTest, TheTitleWaitsForReturnOrTheLeftButton) {
    StartWindowed();
    ASSERT_EQ(TitlePass(), Step::Continue);  // reads the mouse once: it is ours
    struct Case {
        const char* what;
        int32_t key;     // 0: none
        int32_t button;  // -1: none, 0 left, 1 right
        bool close;
        Step step;
    };
    const Case cases[] = {
        {"nothing", 0, -1, false, Step::Continue},
        {"the right button", 0, 1, false, Step::Continue},
        {"Space", KeySpace, -1, false, Step::Continue},
        {"Return", KeyReturn, -1, false, Step::Play},
        {"the left button", 0, 0, false, Step::Play},
        {"Escape", KeyEscape, -1, false, Step::End},
        {"the close event", 0, -1, true, Step::End},
        {"the close event with Return", KeyReturn, -1, true, Step::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.score = 99;
        game.flash = 50;
        game.gameOver = 1;
        game.warningPhase = 5.0f;
        if (c.key) headless::PressKey(c.key);
        if (c.button >= 0) headless::PressMouseButton(c.button);
        if (c.close) Send(window_, platform::WM_CLOSE);

        EXPECT_EQ(TitlePass(), c.step);

        if (c.key) headless::ReleaseKey(c.key);
        if (c.button >= 0) headless::ReleaseMouseButton(c.button);
        if (c.step != Step::Play) {
            EXPECT_EQ(game.score, 99);
            continue;
        }
        // The first round: 35 new rocks and two minutes.
        EXPECT_EQ(Kinds(), std::vector<int16_t>(35, Rock));
        for (const FieldObject& rock : Field()) {
            EXPECT_GE(rock.x, 640.0f);
            EXPECT_EQ(rock.frame, 0.0f);
        }
        EXPECT_EQ(game.endTime, CurrentDate() + 120);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.flash, 0);
        EXPECT_EQ(game.gameOver, 0);
        EXPECT_EQ(game.warningPhase, 0.0f);
    }
}

TEST_F(FlowTest, ACloseEventAsEitherEventOfAFrameEndsTheGame) {
    StartPlaying();
    struct Case {
        const char* what;
        std::vector<uint32_t> messages;
        Step step;
        int32_t left;  // the event the frame did not take
    };
    const Case cases[] = {
        {"no event", {}, Step::Continue, 0},
        {"close first", {platform::WM_CLOSE}, Step::End, 0},
        {"close second", {platform::WM_MOVE, platform::WM_CLOSE}, Step::End, 0},
        {"close third",
         {platform::WM_MOVE, platform::WM_SIZE, platform::WM_CLOSE},
         Step::Continue,
         WindowClosedEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t message : c.messages) Send(window_, message);
        EXPECT_EQ(FramePass(), c.step);
        EXPECT_EQ(PollWindowEvent(), c.left);
    }
    headless::PressKey(KeyEscape);
    EXPECT_EQ(FramePass(), Step::End);
}

// Return on the game-over screen starts the next round in the same frame and
// takes no further event; the ship goes on from where it was.
TEST_F(FlowTest, ReturnAfterTheRoundRestartsAtOnceWithTheShipAsItWas) {
    StartPlaying();
    game.shipY = 222.5f;
    game.shipVelocity = -1.25f;
    game.backgroundX = -321.2f;
    game.fireCooldown = -77;
    game.shipInWater = 1;
    game.gameOver = 1;
    game.flash = 255;
    game.score = 77;
    ClearField();
    Add(Explosion, 300.0f, 300.0f);
    Send(window_, platform::WM_MOVE);
    Send(window_, platform::WM_CLOSE);
    headless::PressKey(KeyReturn);

    EXPECT_EQ(FramePass(), Step::Continue);

    EXPECT_EQ(PollWindowEvent(), WindowClosedEvent) << "the second event was left";
    EXPECT_EQ(game.restartRequested, 1);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.flash, 0);
    EXPECT_EQ(game.endTime, CurrentDate() + 120);
    EXPECT_EQ(Kinds(), std::vector<int16_t>(35, Rock));
    EXPECT_EQ(game.shipY, 222.5f);
    EXPECT_EQ(game.shipVelocity, -1.25f);
    EXPECT_EQ(game.backgroundX, -321.2f);
    EXPECT_EQ(game.fireCooldown, -77);
    EXPECT_EQ(game.shipInWater, 1);

    // Return still held: the new round plays.
    EXPECT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.restartRequested, 0);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.score, 1);
}

// A close taken as the first event of the frame that restarts is not lost.
TEST_F(FlowTest, ACloseInTheFrameThatRestartsStillEndsTheGame) {
    StartPlaying();
    game.gameOver = 1;
    Send(window_, platform::WM_CLOSE);
    headless::PressKey(KeyReturn);

    EXPECT_EQ(FramePass(), Step::End);
    EXPECT_EQ(game.restartRequested, 1);
}

// The round ends inside the frame whose clock reaches 0; from then on the
// ship moves and shoots, but rocks stand still and the score stays.
TEST_F(FlowTest, TheRoundEndsAtZeroAndTheShipGoesOn) {
    StartPlaying();
    ClearField();
    FieldObject& rock = Add(Rock, 600.0f, 110.0f);
    rock.speedX = 2.0f;
    rock.hitPoints = 3;
    game.shipY = 100.0f;
    game.score = 5;
    game.endTime = CurrentDate() + 1;
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.score, 6);

    game.endTime = CurrentDate();
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.gameOver, 1);
    EXPECT_EQ(game.flash, 255);
    EXPECT_EQ(At(0).x, 596.0f) << "the field still moved in that frame";
    EXPECT_EQ(game.score, 6) << "no score once the round is over";

    float shipY = game.shipY;
    headless::PressKey(KeyLeftControl);
    StopSounds();
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.gameOver, 1);
    EXPECT_NE(game.shipY, shipY);
    EXPECT_EQ(At(0).x, 596.0f);
    EXPECT_EQ(At(0).hitPoints, 2) << "shot while standing still";
    EXPECT_TRUE(Playing(kShotSound));
    EXPECT_EQ(game.score, 6);
}

TEST_F(FlowTest, TheScoreCountsEveryFrame) {
    StartPlaying();
    ClearField();
    game.shipY = 100.0f;
    for (int32_t frame = 0; frame < 10; ++frame) ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.score, 10);
    game.shipY = 360.0f;
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.score, 6);
}

// Left Control fires every frame; Right Control, Right Shift and the left
// button every 12th.
TEST_F(FlowTest, FireInputsAndTheirRates) {
    StartPlaying();
    struct Case {
        const char* what;
        int32_t key;     // 0: the left button
        int32_t period;  // frames from one shot to the next
    };
    const Case cases[] = {
        {"Left Control", KeyLeftControl, 1},
        {"Right Control", KeyRightControl, 12},
        {"Right Shift", KeyRightShift, 12},
        {"the left button", 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearField();
        game.fireCooldown = -1;
        if (c.key)
            headless::PressKey(c.key);
        else
            headless::PressMouseButton(0);
        for (int32_t frame = 0; frame < 30; ++frame) {
            StopSounds();
            ASSERT_EQ(FramePass(), Step::Continue);
            bool shot = game.fireCooldown == 10;
            EXPECT_EQ(shot, frame % c.period == 0) << "frame " << frame;
            EXPECT_EQ(Playing(kShotSound), shot) << "frame " << frame;
        }
        if (c.key)
            headless::ReleaseKey(c.key);
        else
            headless::ReleaseMouseButton(0);
    }
}

// While another program has the focus each frame shows only "GAME PAUSED",
// gives the mouse back and sleeps 20 ms; nothing moves. A clock that runs
// out meanwhile ends the round in the first active frame.
TEST_F(FlowTest, ThePauseSleepsShowsItselfAndGivesTheMouseBack) {
    StartPlaying();
    ClearField();
    Add(Rock, 600.0f, 10.0f).speedX = 2.0f;
    game.shipY = 100.0f;
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_FALSE(headless::Cursor().visible);
    EXPECT_TRUE(headless::Cursor().confined);

    headless::GiveDesktopFocus(headless::CreateOtherProgramWindow("other"));
    ASSERT_EQ(ScreenHasFocus(), 0);
    game.flash = 90;
    GameState before = game;
    uint64_t slept = headless::SleptMilliseconds();
    headless::PressKey(KeyLeftControl);

    ASSERT_EQ(FramePass(), Step::Continue);

    EXPECT_EQ(headless::SleptMilliseconds() - slept, 20u);
    EXPECT_TRUE(headless::Cursor().visible);
    EXPECT_FALSE(headless::Cursor().confined);
    EXPECT_EQ(game.flash, 90) << "the flash does not fade";
    EXPECT_EQ(game.shipY, before.shipY);
    EXPECT_EQ(game.shipVelocity, before.shipVelocity);
    EXPECT_EQ(game.score, before.score);
    EXPECT_EQ(game.fireCooldown, before.fireCooldown) << "no shot: the keys are not read";
    EXPECT_EQ(game.backgroundX, before.backgroundX);
    EXPECT_EQ(At(0).x, 598.0f);
    headless::Picture shown = Shown();
    ExpectText(shown, "GAME PAUSED", Centred("GAME PAUSED"), 200, MakeColour(255, 255, 255),
               Grey(90));
    EXPECT_EQ(CountPixels(shown, Box{0, 0, 640, 200}, Grey(90)), 640 * 200);
    EXPECT_EQ(CountPixels(shown, Box{0, 200 + kFontHeight, 640, 400}, Grey(90)),
              640 * (200 - kFontHeight));

    // The round's time runs out while paused.
    headless::AdvanceClocks(uint32_t(RemainingTime() + 1) * 1000);
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(headless::SleptMilliseconds() - slept, 40u);

    headless::ReleaseKey(KeyLeftControl);
    headless::GiveDesktopFocus(window_);
    ASSERT_EQ(ScreenHasFocus(), 1);
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(headless::SleptMilliseconds() - slept, 40u);
    EXPECT_EQ(game.gameOver, 1);
    EXPECT_EQ(game.flash, 255);
    EXPECT_FALSE(headless::Cursor().visible) << "the mouse is taken again";
}

// A digest of 64-bit words, FNV-1a over each word's bytes in one step.
class Digest {
  public:
    template <typename T>
    void Add(const T& value) {
        uint64_t word = 0;
        static_assert(sizeof(T) <= sizeof word);
        std::memcpy(&word, &value, sizeof(T));
        value_ = (value_ ^ word) * 0x100000001B3u;
    }
    void AddBytes(const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            Add(word);
        }
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xCBF29CE484222325u;
};

// Two minutes and a quarter of play, pinned bit for bit: every pixel shown,
// the game's state and every field object of every frame go into a digest,
// checked each 300 frames against the run as recorded. The order of the random
// draws and the rounding rules decide every later frame, so a change to
// either shows from the stretch in which it first matters. The player fires
// in bursts, thrusts now and then (to the top edge and into the water), takes
// a clock and a skull on the way, lets the round run out and starts another;
// each frame takes 50 ms of the clock.
TEST_F(FlowTest, AReplayOfPlayIsTheSameBitForBit) {
    StartPlaying();
    Digest digest;
    std::vector<uint64_t> digests;
    int32_t crashes = 0, clocks = 0, skulls = 0, framesOver = 0;
    for (int32_t frame = 1; frame <= 2700; ++frame) {
        auto hold = [](int32_t key, bool down) {
            if (down)
                headless::PressKey(key);
            else
                headless::ReleaseKey(key);
        };
        hold(KeyLeftControl, frame / 7 % 3 == 0);
        hold(KeyRightControl, frame / 50 % 2 == 1);
        hold(KeySpace, frame / 45 % 3 == 0 || frame / 400 % 4 == 1);
        hold(KeyReturn, frame == 2650);
        headless::AdvanceClocks(50);
        GameState before = game;
        int32_t objects = FieldCount();
        ASSERT_EQ(FramePass(), Step::Continue) << frame;
        crashes += game.score - before.score <= -100;
        clocks += game.endTime == before.endTime + 10;
        skulls += FieldCount() > objects + 5;
        framesOver += game.gameOver;

        digest.AddBytes(headless::WindowPicture(window_).pixels);
        digest.Add(game.shipY);
        digest.Add(game.shipVelocity);
        digest.Add(game.shipInWater);
        digest.Add(game.fireCooldown);
        digest.Add(game.backgroundX);
        digest.Add(game.flash);
        digest.Add(game.score);
        digest.Add(game.endTime);
        digest.Add(game.gameOver);
        digest.Add(game.warningPhase);
        for (const FieldObject& object : Field()) {
            digest.Add(object.x);
            digest.Add(object.y);
            digest.Add(object.frame);
            digest.Add(object.speedX);
            digest.Add(object.speedY);
            digest.Add(object.hitPoints);
            digest.Add(object.kind);
        }
        if (frame % 300 == 0) digests.push_back(digest.Value());
    }
    const std::vector<uint64_t> recorded = {
        0x2CA2FA7665247C36u, 0x04C47FCF3BBE34DCu, 0xB036E8FE2655C57Bu,
        0xCC248E3B0CDB22AEu, 0xA7AE8571744E038Eu, 0x4B6C4B7AFC622911u,
        0x3733EC507CAE609Fu, 0xE51E36AD82EA1396u, 0x18B22950CE9CBAEBu,
    };
    for (size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_LT(i, digests.size());
        EXPECT_EQ(digests[i], recorded[i]) << "frames " << 300 * i + 1 << " to " << 300 * (i + 1);
    }
    EXPECT_GT(crashes, 0);
    EXPECT_EQ(clocks, 1);
    EXPECT_EQ(skulls, 1);
    EXPECT_GT(framesOver, 0);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.score, 350);
}

// The whole program with its pacing: the player starts a round with Return
// and quits with Escape (false) or the close button (true).
class WholeGameTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeGameTest, RunsUntilThePlayerQuits) {
    bool closeButton = GetParam();
    headless::QueueMessageBoxAnswer(kAnswerNo);
    int32_t pumps = 0;
    headless::SetPumpHook([&pumps, closeButton](int32_t) {
        ++pumps;
        if (pumps == 20) headless::PressKey(KeyReturn);
        if (pumps == 30) headless::ReleaseKey(KeyReturn);
        if (pumps == 400 && closeButton)
            platform::PostMessage(WindowHandleOf(kGameWindow), platform::WM_CLOSE, 0, 0);
        if (pumps == 400 && !closeButton) headless::PressKey(KeyEscape);
    });

    EXPECT_TRUE(GameMain());

    headless::SetPumpHook(nullptr);
    EXPECT_GE(pumps, 400);
    EXPECT_LT(pumps, 420) << "it ended soon after";
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_GE(FieldCount(), 35);
    EXPECT_GT(headless::WindowPresents(), 50);
}

INSTANTIATE_TEST_SUITE_P(Quit, WholeGameTest, ::testing::Bool());

}  // namespace

namespace {

// A pad plays the whole game through the keys its buttons stand for: Start
// starts the round, A lifts the ship, X fires every frame, Back quits.
TEST_F(FlowTest, APadPlaysTheGame) {
    using platform::PadButton;
    StartWindowed();
    ASSERT_EQ(TitlePass(), Step::Continue);
    headless::PressPadButton(0, PadButton::Start);
    ASSERT_EQ(TitlePass(), Step::Play);
    headless::ReleasePadButton(0, PadButton::Start);

    ClearField();
    float start = game.shipY;
    headless::PressPadButton(0, PadButton::A);
    for (int32_t frame = 0; frame < 20; ++frame) ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_LT(game.shipY, start - 20.0f);
    headless::ReleasePadButton(0, PadButton::A);

    game.fireCooldown = -1;
    headless::PressPadButton(0, PadButton::X);
    for (int32_t frame = 0; frame < 3; ++frame) {
        StopSounds();
        ASSERT_EQ(FramePass(), Step::Continue);
        EXPECT_TRUE(Playing(kShotSound)) << "frame " << frame;
    }
    headless::ReleasePadButton(0, PadButton::X);

    headless::PressPadButton(0, PadButton::Back);
    EXPECT_EQ(FramePass(), Step::End);
}

}  // namespace
