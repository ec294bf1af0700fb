#include "game/flow.h"

#include "game/game_assets.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/screens.h"
#include "runtime/core/date.h"                  // CurrentDate
#include "runtime/core/random.h"                // MakeColour, SleepMilliseconds
#include "runtime/core/text.h"                  // the program directory
#include "runtime/imagedecoder/imagedecoder.h"  // RegisterPngDecoder
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/sprite.h"
#include "runtime/sound/sound.h"    // StartSoundSystem
#include "runtime/window/window.h"  // events, OpenWindow, message boxes

GameState game;
ListVariable fieldObjects;

namespace {

constexpr uint32_t kYesNo = 4;
constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;
constexpr uint32_t kGameWindowFlags = WindowTitled | WindowCentred;
constexpr int32_t kRoundSeconds = 120;
constexpr int32_t kRocks = 35;
constexpr int32_t kStartCooldown = 30;
constexpr uint32_t kPausedSleep = 20;

char* programDirectory = nullptr;

// The directory part of the program's file name, built in the temporary
// buffer: the directory is a prefix of the path and is written over it.
void SetProgramDirectory() {
    int32_t start = TempStringPosition;
    GetProgramFileName(start);
    GetDirectoryPart(TempStringBuffer + start, start);
    AssignTempString(&programDirectory, start);
}

// The pads' buttons as the game's keys, where a player's thumbs look for them.
struct PadKey {
    int32_t button;
    int32_t key;
};
constexpr PadKey kPadKeys[] = {
    {PadA, KeySpace},             // thrust
    {PadRightTrigger, KeySpace},  // thrust
    {PadX, KeyLeftControl},       // fire every frame
    {PadB, KeyRightControl},      // fire every 12th frame
    {PadStart, KeyReturn},        // start a round
    {PadBack, KeyEscape},         // quit
};

void SetGamePadKeys() {
    int32_t keys[PadButtonCount] = {};
    for (PadKey pair : kPadKeys) keys[pair.button] = pair.key;
    SetPadKeys(keys, PadButtonCount);
}

bool StartLibraries() {
    SetGamePadKeys();
    if (InitScreenLibrary() && OpenKeyboard() && StartSoundSystem() && OpenMouse()) return true;
    ShowMessageBox("Init Failed!", "Can't open DirectX 7 or later", 0);
    return false;
}

bool Fail(const char* what) {
    ShowMessage("Error", what);
    return false;
}

// The answer to the display question: asked, or given ahead.
int32_t DisplayAnswer(DisplayChoice display) {
    switch (display) {
        case DisplayChoice::FullScreen:
            return kAnswerYes;
        case DisplayChoice::Windowed:
            return kAnswerNo;
        case DisplayChoice::Ask:
            break;
    }
    return ShowMessageBox("Fullscreen / Windowed", "Do you want to switch to full screen mode?",
                          kYesNo);
}

bool OpenDisplay(DisplayChoice display) {
    int32_t answer = DisplayAnswer(display);
    if (answer != kAnswerNo) {
        return OpenScreen(kScreenWidth, kScreenHeight, 32, "Rockhail") || Fail("OpenScreen Failed");
    }
    if (!OpenWindow(kGameWindow, 0, 0, kScreenWidth, kScreenHeight, "Rockhail By Varek / Lumora",
                    kGameWindowFlags)) {
        return Fail("OpenWindow Failed");
    }
    return OpenWindowedScreen(WindowHandleOf(kGameWindow), 0, 0, kScreenWidth, kScreenHeight, 0, 0,
                              0) ||
           Fail("OpenWindowedScreen Failed");
}

// The last keyboard read saw Escape, or an event closed the window.
bool QuitRequested(int32_t event) {
    return IsKeyDown(KeyEscape) || event == kCloseEvent;
}

// The part of an active frame that reads the input and plays; false when the
// game-over screen has started a new round and the frame is over.
bool ActiveFrame() {
    SetMouseReleased(0);
    game.flash = RoundHalfToEven(game.flash / 1.2);
    game.restartRequested = 0;
    ReadMouse();
    ReadKeyboard();
    if (game.gameOver == 1) {
        if (DrawGameOverScreen()) {
            StartRound();
            return false;
        }
        DrawStarfieldAndShip();
    } else {
        DrawPlayScreen();
        DrawStarfieldAndShip();
        UpdateField();
        RollPickups();
    }
    ShipStep();
    return true;
}

void PausedFrame() {
    DrawPausedScreen();
    SetMouseReleased(1);
    SleepMilliseconds(kPausedSleep);
}

}  // namespace

bool StartGame(DisplayChoice display) {
    // All zero, as at program start. A start after an earlier run of the
    // runtime in this process (tests do this) must not hand the old run's
    // blocks, which went with its heaps, to the new heaps.
    game = GameState{};
    fieldObjects = ListVariable{};
    programDirectory = nullptr;
    SetProgramDirectory();
    game.shipVelocity = 0.0f;
    game.score = 0;
    game.backgroundX = 0.0f;
    game.fireCooldown = kStartCooldown;
    CreateList(&fieldObjects, sizeof(FieldObject), nullptr);

    if (!StartLibraries() || !OpenDisplay(display)) return false;

    RegisterPngDecoder();
    LoadGameSounds();
    LoadTitleSprites();
    game.shipHeight = int16_t(GetSpriteHeight(kShipSprite));
    game.shipY = float((kScreenHeight - game.shipHeight) / 2.0);
    game.shipX = 40.0f;
    CreateBlankSprite(kStarfieldSprite, kStarfieldWidth, kScreenHeight);
    LoadFieldSprites();
    PaintStars();
    return true;
}

Step TitlePass() {
    PresentFrame();
    FillScreen(0);
    int32_t event = PollWindowEvent();
    DrawTitleScreen();
    ReadKeyboard();
    ReadMouse();
    if (QuitRequested(event)) return Step::End;
    if (MouseButtonDown(kLeftButton) || IsKeyDown(KeyReturn)) {
        StartRound();
        return Step::Play;
    }
    return Step::Continue;
}

void StartRound() {
    EmptyList(&fieldObjects);
    game.warningPhase = 0.0f;
    game.flash = 0;
    game.gameOver = 0;
    game.score = 0;
    game.endTime = CurrentDate() + kRoundSeconds;
    for (int32_t i = 0; i < kRocks; ++i) InsertAndSpawn(Rock);
}

Step FramePass() {
    int32_t first = PollWindowEvent();
    PresentFrame();
    FillScreen(MakeColour(game.flash, game.flash, game.flash));
    if (ScreenHasFocus()) {
        // A new round begins at once, without the frame's second event; a
        // close already taken as its first event still ends the game.
        if (!ActiveFrame()) return first == kCloseEvent ? Step::End : Step::Continue;
    } else {
        PausedFrame();
    }
    int32_t second = PollWindowEvent();
    if (QuitRequested(first) || second == kCloseEvent) return Step::End;
    return Step::Continue;
}

bool GameMain(DisplayChoice display) {
    if (!StartGame(display)) return false;
    Step step = Step::Continue;
    while (step == Step::Continue) step = TitlePass();
    while (step != Step::End) step = FramePass();
    return true;
}
