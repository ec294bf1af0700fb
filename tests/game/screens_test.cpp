// What the game draws besides its moving objects, read back from the window:
// the HUD texts and where they stand, the warning, the water band and the
// game-over line with the screen flash, the game-over and title screens, and
// the starfield made at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens.h"
#include "tests/game/game_fixture.h"

namespace {

const uint32_t kWhite = MakeColour(255, 255, 255);
const uint32_t kHudGrey = MakeColour(200, 200, 200);

class ScreensTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        StartWindowed();
        StartRound();
        ClearField();
        game.shipY = 100.0f;
    }
    // Clears the screen to the grey of `flash`, as a frame does, so that the
    // black boxes behind the texts show.
    static void ClearTo(int32_t flash) {
        game.flash = flash;
        FillScreen(Grey(flash));
    }
};

TEST_F(ScreensTest, ScoreAndRemainingTimeStandInTheTopCorners) {
    struct Case {
        int32_t score;
        int32_t secondsLeft;
        const char* scoreText;
        const char* timeText;
    };
    const Case cases[] = {
        {0, 120, "Score: 0", "Remaining Time: 02:00"},
        {-120, 130, "Score: -120", "Remaining Time: 02:10"},
        {57, 61, "Score: 57", "Remaining Time: 01:01"},
        {3, -5, "Score: 3", "Remaining Time: 00:00"},  // one frame after a pause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeText);
        game.score = c.score;
        game.endTime = CurrentDate() + c.secondsLeft;
        game.gameOver = 0;
        ClearTo(60);
        DrawPlayScreen();
        headless::Picture shown = Shown();
        ExpectText(shown, c.scoreText, 0, 0, kHudGrey, Grey(60));
        ExpectText(shown, c.timeText, kScreenWidth - Width(c.timeText), 0, kHudGrey, Grey(60));
        // The water band from row 350 down, lightened by the flash.
        EXPECT_EQ(CountPixels(shown, Box{0, 350, 640, 400}, WaterColour(60)), 640 * 50);
        EXPECT_EQ(CountPixels(shown, Box{0, 349, 640, 350}, Grey(60)), 640);
    }
}

// The warning is drawn without a background in (pulse, 20, 20); a pulse
// above 255 carries into the green byte.
TEST_F(ScreensTest, TheWarningShowsFromThirtySecondsLeft) {
    const char* kWarning = "WARNING!";
    const uint32_t kPulse420 = MakeColour(420, 20, 20);
    ASSERT_EQ(kPulse420, 0x1415A4u);
    for (int32_t secondsLeft : {31, 30, 1}) {
        SCOPED_TRACE(secondsLeft);
        bool shown = secondsLeft <= 30;
        game.endTime = CurrentDate() + secondsLeft;
        game.warningPhase = 0.0f;
        ClearTo(60);
        DrawPlayScreen();
        headless::Picture picture = Shown();
        int32_t x = Centred(kWarning);
        Box cell{x, 200, x + Width(kWarning), 200 + kFontHeight};
        int32_t area = (cell.right - cell.left) * kFontHeight;
        if (!shown) {
            EXPECT_EQ(CountPixels(picture, cell, Grey(60)), area);
            EXPECT_EQ(game.warningPhase, 0.0f);
            continue;
        }
        EXPECT_EQ(game.warningPhase, 1.0f);
        EXPECT_GT(CountPixels(picture, cell, kPulse420), 0);
        EXPECT_GT(CountPixels(picture, cell, Grey(60)), 0) << "no box behind it";
        ExpectText(picture, kWarning, x, 200, kPulse420, Grey(60), true);
        EXPECT_EQ(game.gameOver, 0);
    }
}

TEST_F(ScreensTest, TheWarningPulseRunsFrom420DownTo20AndBack) {
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 420},  {45.0f, 361},  {60.0f, 320},  {90.0f, 220},
        {180.0f, 20}, {270.0f, 220}, {359.0f, 420}, {360.0f, 420},
    };
    for (const auto& [phase, pulse] : cases) EXPECT_EQ(WarningPulse(phase), pulse) << phase;
}

TEST_F(ScreensTest, TheRoundEndsWhenNoTimeIsLeft) {
    for (int32_t secondsLeft : {1, 0, -1}) {
        SCOPED_TRACE(secondsLeft);
        game.gameOver = 0;
        game.endTime = CurrentDate() + secondsLeft;
        ClearTo(7);
        DrawPlayScreen();
        EXPECT_EQ(game.gameOver, secondsLeft <= 0 ? 1 : 0);
        EXPECT_EQ(game.flash, secondsLeft <= 0 ? 255 : 7);
    }
}

// Each active frame clears to the grey of the flash, then divides it by 1.2,
// rounding halves to even: it settles at 2.
TEST_F(ScreensTest, TheFlashFadesByDivisionRoundedHalfToEven) {
    const std::pair<int32_t, int32_t> cases[] = {
        {255, 212}, {212, 177}, {177, 148}, {180, 150}, {150, 125},
        {9, 8},     {3, 2},     {2, 2},     {1, 1},     {0, 0},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        game.flash = before;
        ASSERT_EQ(FramePass(), Step::Continue);
        EXPECT_EQ(game.flash, after);
        // Row 250 holds only the clear colour and, at most, one star.
        EXPECT_GE(CountPixels(Shown(), Box{0, 250, 640, 251}, Grey(before)), 639);
    }
}

// The frame after the round's end: flash 212 lightens the band to (232, 232,
// 282) and the line to (262, 262, 312); packed without clamping, each
// component above 255 carries into the byte above it, and the pixels show
// the low three bytes.
TEST_F(ScreensTest, WaterBandAndLineWithFlash212) {
    EXPECT_EQ(WaterColour(212), 0x011AE8E8u);
    EXPECT_EQ(WaterLineColour(212), 0x01390706u);

    game.endTime = CurrentDate();
    ASSERT_EQ(FramePass(), Step::Continue);
    ASSERT_EQ(game.gameOver, 1);
    EXPECT_EQ(game.flash, 255);
    ASSERT_EQ(FramePass(), Step::Continue);
    EXPECT_EQ(game.flash, 212);

    headless::Picture shown = Shown();
    const uint32_t band = 0xE8E81A;  // red E8, green E8, blue 1A
    const uint32_t line = 0x060739;  // red 06, green 07, blue 39
    EXPECT_EQ(PixelOf(WaterColour(212)), band);
    EXPECT_EQ(PixelOf(WaterLineColour(212)), line);
    // Under the starfield: at most one star a row.
    EXPECT_GE(CountPixels(shown, Box{0, 375, 640, 376}, WaterColour(212)), 639);
    // The line from (0, 350), 640 wide and 1 high, runs over rows 350 and 351.
    EXPECT_EQ(shown.Pixel(0, 350), line);
    int32_t lined = CountPixels(shown, Box{0, 350, 640, 352}, WaterLineColour(212));
    EXPECT_GE(lined, 638);
    EXPECT_LE(lined, 640);
}

TEST_F(ScreensTest, GameOverTextsAreCentred) {
    for (int32_t score : {57, -120}) {
        SCOPED_TRACE(score);
        game.score = score;
        ClearTo(60);
        EXPECT_FALSE(DrawGameOverScreen());
        headless::Picture shown = Shown();
        std::string result = "Time is over. Your Score is " + std::to_string(score);
        ExpectText(shown, result.c_str(), Centred(result.c_str()), 200, kWhite, Grey(60));
        ExpectText(shown, "Press Enter To Play Again", Centred("Press Enter To Play Again"), 230,
                   kWhite, Grey(60));
    }
}

TEST_F(ScreensTest, TitleScreenLogoAndTexts) {
    FillScreen(0);
    DrawTitleScreen();
    headless::Picture shown = Shown();

    ASSERT_EQ(GetSpriteWidth(kLogoSprite), 185);
    Box logo{227, 20, 227 + 185, 20 + GetSpriteHeight(kLogoSprite)};
    std::vector<uint32_t> title = Region(shown, logo);
    FillScreen(0);
    DrawSpriteTransparent(kLogoSprite, 227, 20);
    EXPECT_EQ(title, Region(Shown(), logo));

    const std::pair<const char*, int32_t> texts[] = {
        {"Programmed By Varek", 60},
        {"Graphics By Pellis", 80},
        {"Special Thanks To qorvan & TorvaluS", 105},
        {"Released At Duskline Demo Party 2007", 175},
        {"Press Enter To Start", 260},
    };
    for (const auto& [text, y] : texts) ExpectText(shown, text, Centred(text), y, kWhite, 0);
}

// Each row from 1 draws its star's x, then its grey: 0 to 230, or 0 to 100 in
// the rows below 350.
TEST_F(ScreensTest, TheStarfieldDrawsEachRowsXThenItsGrey) {
    SeedRandom(99);
    std::vector<int32_t> xs(400, -1), greys(400, 0);
    for (int32_t row = 1; row < 400; ++row) {
        xs[size_t(row)] = RandomUpTo(639);
        greys[size_t(row)] = RandomUpTo(row > 350 ? 100 : 230);
    }
    CreateBlankSprite(kStarfieldSprite, 1280, 400);
    SeedRandom(99);
    PaintStars();
    FillScreen(0);
    DrawSpriteTransparent(kStarfieldSprite, 0, 0);
    headless::Picture shown = Shown();
    for (int32_t row = 0; row < 400; ++row) {
        SCOPED_TRACE(row);
        std::vector<uint32_t> expected(640, 0);
        if (row > 0) expected[size_t(xs[size_t(row)])] = PixelOf(Grey(greys[size_t(row)]));
        EXPECT_EQ(Region(shown, Box{0, row, 640, row + 1}), expected);
    }
}

// One star a row but the first, the same in both halves of the sprite,
// dimmer in the water rows.
TEST_F(ScreensTest, TheStarfieldHasOneStarARowTwice) {
    ASSERT_EQ(GetSpriteWidth(kStarfieldSprite), 1280);
    ASSERT_EQ(GetSpriteHeight(kStarfieldSprite), 400);
    FillScreen(0);
    DrawSpriteTransparent(kStarfieldSprite, 0, 0);
    headless::Picture left = Shown();
    FillScreen(0);
    DrawSpriteTransparent(kStarfieldSprite, -640, 0);
    headless::Picture right = Shown();
    EXPECT_EQ(left.pixels, right.pixels);

    int32_t stars = 0;
    for (int32_t y = 0; y < 400; ++y) {
        int32_t inRow = 0;
        for (int32_t x = 0; x < 640; ++x) {
            uint32_t pixel = left.Pixel(x, y);
            if (pixel == 0) continue;
            ++inRow;
            uint32_t grey = pixel & 0xFF;
            EXPECT_EQ(pixel, grey * 0x010101u) << x << ", " << y;
            EXPECT_LE(grey, y > 350 ? 100u : 230u) << x << ", " << y;
        }
        EXPECT_LE(inRow, y == 0 ? 0 : 1) << "row " << y;
        stars += inRow;
    }
    EXPECT_GE(stars, 390);  // a star of grey 0 is black
}

}  // namespace
