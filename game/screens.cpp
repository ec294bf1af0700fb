/*
 * Draws the title, play, game-over and paused screens and paints the starfield sprite. Each screen
 * opens drawing on the screen output and returns without drawing when BeginDrawing fails, then
 * closes it with EndDrawing. Its labelled numbers are built in the runtime's temporary string
 * buffer through TempText, and each block gives that space back as it ends. The play screen also
 * advances the warning's phase and checks the round's end, and the game-over screen records a
 * restart request in `game`.
 */
#include "game/screens.h"

#include <cmath>  // cos

#include "game/game_state.h"
#include "game/rules.h"               // RemainingTime, CheckRoundEnd
#include "runtime/core/date.h"        // FormatDateText
#include "runtime/core/random.h"      // RandomUpTo, MakeColour
#include "runtime/core/text.h"        // the temporary buffer
#include "runtime/drawing/drawing.h"  // BeginDrawing, DrawString, ...
#include "runtime/input/input.h"      // IsKeyDown
#include "runtime/screen/screen.h"    // GetScreenOutput
#include "runtime/screen/sprite.h"    // GetSpriteOutput, DrawSpriteTransparent

namespace {

constexpr int32_t kWaterTop = 350;
constexpr int32_t kWaterHeight = 50;
// The last row of bright stars: the rows below it are under water, where
// the stars are dimmer.
constexpr int32_t kLastDryRow = 350;

// Drawing mode: text without a background box.
constexpr int32_t kTransparentText = 1;

const uint32_t kWhite = MakeColour(255, 255, 255);
const uint32_t kHudGrey = MakeColour(200, 200, 200);

// Integer division: width 200 gives 220, width 201 gives 219.
int32_t Centred(int32_t width) {
    return (kScreenWidth - width) / 2;
}

void DrawCentred(int32_t y, const char* text, uint32_t colour) {
    DrawString(Centred(MeasureString(text)), y, text, colour, 0);
}

// A label followed by a number or a time, built where the temporary buffer
// stands and given back once drawn. The text is addressed by its offset: the
// buffer may move while it is built.
class TempText {
  public:
    // The buffer position is noted here and restored by the destructor, so each scoped block in
    // the play screen reuses the same space.
    explicit TempText(const char* label) : start_(TempStringPosition) { AppendTempString(label); }
    ~TempText() { TempStringPosition = start_; }
    TempText(const TempText&) = delete;
    TempText& operator=(const TempText&) = delete;

    TempText& Integer(int32_t value) {
        FormatInteger(value, TempStringPosition);
        return *this;
    }
    TempText& Time(int32_t seconds) {
        FormatDateText("%ii:%ss", seconds, TempStringPosition);
        return *this;
    }
    // Built from the offset on every call, so a buffer that has moved still yields the right text.
    const char* Text() const { return TempStringBuffer + start_; }

  private:
    int32_t start_;
};

void DrawWaterBand() {
    DrawRect(0, kWaterTop, kScreenWidth, kWaterHeight, WaterColour(game.flash));
}

void DrawWarning() {
    SetDrawingMode(kTransparentText);
    DrawCentred(200, "WARNING!", MakeColour(WarningPulse(game.warningPhase), 20, 20));
    game.warningPhase = float(game.warningPhase + 1.0);
    CheckRoundEnd();
}

}  // namespace

// Flash 0 gives (20, 20, 70); flash 180 gives (200, 200, 250).
uint32_t WaterColour(int32_t flash) {
    return MakeColour(flash + 20, flash + 20, flash + 70);
}

uint32_t WaterLineColour(int32_t flash) {
    return MakeColour(flash + 50, flash + 50, flash + 100);
}

// The red level swings around 220 with an amplitude of 200: phase 90 gives 220 and phase 180 gives
// 20. DrawWarning moves the phase one degree per call.
int32_t WarningPulse(float phase) {
    const float pi = 3.141592f;
    return RoundHalfToEven(std::cos(double(phase) * pi / 180.0) * 200.0 + 220.0);
}

void PaintStars() {
    if (!BeginDrawing(GetSpriteOutput(kStarfieldSprite))) return;
    // One star per row from 1 on, drawn at the same x in both halves, so the 1280-pixel sprite
    // repeats seamlessly. Rows below 350 take dimmer greys.
    for (int32_t row = 1; row < kScreenHeight; ++row) {
        int32_t x = RandomUpTo(kScreenWidth - 1);
        int32_t grey = row > kLastDryRow ? RandomUpTo(100) : RandomUpTo(230);
        uint32_t colour = MakeColour(grey, grey, grey);
        DrawPoint(x, row, colour);
        DrawPoint(x + kScreenWidth, row, colour);
    }
    EndDrawing();
}

void DrawTitleScreen() {
    DrawSpriteTransparent(kLogoSprite, Centred(GetSpriteWidth(kLogoSprite)), 20);
    if (!BeginDrawing(GetScreenOutput())) return;
    SetDrawingColor(kWhite);
    DrawCentred(60, "Programmed By Varek", kWhite);
    DrawCentred(80, "Graphics By Pellis", kWhite);
    DrawCentred(105, "Special Thanks To qorvan & TorvaluS", kWhite);
    DrawCentred(175, "Released At Duskline Demo Party 2007", kWhite);
    DrawCentred(260, "Press Enter To Start", kWhite);
    EndDrawing();
}

void DrawPlayScreen() {
    if (!BeginDrawing(GetScreenOutput())) return;
    DrawWaterBand();
    {
        TempText score("Score: ");
        DrawString(0, 0, score.Integer(game.score).Text(), kHudGrey, 0);
    }
    {
        TempText time("Remaining Time: ");
        const char* text = time.Time(RemainingTime()).Text();
        DrawString(kScreenWidth - MeasureString(text), 0, text, kHudGrey, 0);
    }
    // The warning shows only in the last 30 seconds of play, and drawing it also checks the
    // round's end.
    if (game.gameOver == 0 && RemainingTime() <= 30) DrawWarning();
    EndDrawing();
}

bool DrawGameOverScreen() {
    if (!BeginDrawing(GetScreenOutput())) return false;
    DrawWaterBand();
    DrawLine(0, kWaterTop, kScreenWidth, 1, WaterLineColour(game.flash));
    {
        TempText score("Time is over. Your Score is ");
        DrawCentred(200, score.Integer(game.score).Text(), kWhite);
    }
    DrawCentred(230, "Press Enter To Play Again", kWhite);
    // The restart is stored in `game` as well as returned.
    bool restart = IsKeyDown(KeyReturn) != 0;
    if (restart) game.restartRequested = 1;
    EndDrawing();
    return restart;
}

void DrawPausedScreen() {
    if (!BeginDrawing(GetScreenOutput())) return;
    DrawCentred(200, "GAME PAUSED", kWhite);
    EndDrawing();
}
