// The game's frame: processor time of one pass of the frame loop on the
// headless backend, unpaced, with 35 rocks in play, and its parts side by
// side so that the reader sees where the time goes.
//
// The game starts as the program does (the runtime, the answer No to the
// display question, so a windowed screen, the assets, the stars, the title
// with Return held) and then plays. A windowed screen paces its presents on
// the performance counter; the headless counter only moves when the program
// sleeps, so a paced present would cost a sleep call and move the virtual
// wall clock 16 ms a frame. SetFrameLimit(0) after start-up turns the pacing
// off: no present waits, no clock moves, the round's clock stays at 02:00 and
// the round never ends. Everything else of the present is done: the copy of
// the back buffer into the window and the window showing it.
//
// The ship flies by a simple pilot: it holds Right Control (a shot every
// 12th frame, as a player holding the fire key), and thrusts towards a
// height that changes every 2 seconds, from high in the field down into the
// water, so the frames have crashes, hits, score popups and splashes. After
// a warm-up that spreads the rocks over the screen, the field is saved and
// replayed: every kStretch frames the field, the game state and the random
// seed are put back, so every run times the same stretch of play. The
// stretch is checked before timing: 35 rocks in every frame, no pickup
// anywhere (a skull or a stop sign would change the field for good, and a
// pickup is rare enough not to matter to the cost), the round still on; and
// each replay must end where the checked one ended.
//
// - Frame/Game: FramePass, the whole frame.
// - Frame/Bare: the frame without the game: both events, the present and
//   the clear.
// - Frame/Hud: the play screen's texts and water band (DrawPlayScreen), and
//   Frame/HudWithWarning the same in the last 30 seconds.
// - Frame/StarfieldAndShip: the starfield and the ship.
// - Frame/FieldAndShipStep: the state-changing rest: reading the input, the
//   field update (every object's collision test, drawing and move), the
//   pickup roll and the ship's step, on the same replay.
// - Hud/...: the HUD's pieces, each in a drawing of its own: a drawing with
//   nothing in it, the two texts, and the water band (640 by 50) against the
//   same rows filled a 32-bit word at a time.
// - Clear/Screen: FillScreen against a whole screen filled a word at a time.
// - Present/Windowed: the present alone, against Present/OneScreenCopy, one
//   memcpy of the screen's bytes (the windowed present copies them twice:
//   into the primary's shown region and into the window's picture).
//
// Pairs named Group/Case/Ours and Group/Case/<other> are read by ratios.py.
//
// Sounds are started as in the game, but nothing mixes them here: the mixer
// runs on the audio thread in the program (mixer_bench measures it).
//
// Run it long and read the medians:
//   game_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>  // std::fill_n
#include <cstdint>
#include <cstring>
#include <iterator>  // std::size
#include <string>
#include <vector>

#include "game/flow.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/screens.h"
#include "platform/headless/headless.h"
#include "runtime/core/date.h"        // CurrentDate, for the warning case
#include "runtime/core/lifecycle.h"   // StartProgram, EndProgram
#include "runtime/core/random.h"      // SeedRandom, MakeColour
#include "runtime/drawing/drawing.h"  // the HUD's pieces
#include "runtime/input/input.h"      // key codes, reads
#include "runtime/screen/screen.h"    // PresentFrame, SetFrameLimit, ScreenHasFocus
#include "runtime/screen/sprite.h"    // FillScreen, sprite sizes
#include "runtime/window/window.h"    // PollWindowEvent

namespace {

constexpr int32_t kAnswerNo = 7;
constexpr int32_t kRocks = 35;
constexpr int32_t kTitlePasses = 10;    // Return is seen in the first
constexpr int32_t kWarmUpFrames = 600;  // every rock has crossed the screen at least once
constexpr int32_t kStretch = 480;       // frames replayed: 8 seconds of play
constexpr int32_t kStretchTries = 60;   // stretches tried before giving up
constexpr int32_t kPilotPeriod = 120;   // frames between changes of the pilot's height
constexpr float kPilotHeights[] = {60.0f, 200.0f, 335.0f, 140.0f};
constexpr uint32_t kSeed = 20070;

// The field and the state at the start of the stretch, and where the checked
// run of it ended.
struct Snapshot {
    GameState game{};
    std::vector<FieldObject> objects;
};

struct World {
    bool ready = false;
    std::string failure;
    Snapshot start;
    GameState end{};
    int32_t endObjects = 0;
    // Averages over the checked stretch, shown with the game's frame.
    double objects = 0;
    double rocksOnScreen = 0;
};

World world;

// The pilot: fire held all the time, thrust while the ship is below the
// height of the moment.
void Steer(int32_t frame) {
    headless::PressKey(KeyRightControl);
    float height = kPilotHeights[(frame / kPilotPeriod) % std::size(kPilotHeights)];
    if (game.shipY > height)
        headless::PressKey(KeySpace);
    else
        headless::ReleaseKey(KeySpace);
}

Snapshot Save() {
    Snapshot saved;
    saved.game = game;
    for (ListElement* e = fieldObjects.header->first; e; e = e->next)
        saved.objects.push_back(*ElementData<FieldObject>(e));
    return saved;
}

void Restore(const Snapshot& saved) {
    EmptyList(&fieldObjects);
    for (const FieldObject& object : saved.objects) {
        if (!InsertAfterCurrent(&fieldObjects)) return;
        *CurrentObject() = object;
    }
    game = saved.game;
    SeedRandom(kSeed);
}

int32_t CountObjects() {
    return fieldObjects.header->count;
}

struct FieldCount {
    int32_t rocks = 0;
    int32_t pickups = 0;
    int32_t rocksOnScreen = 0;
};

FieldCount CountField() {
    FieldCount count;
    for (ListElement* e = fieldObjects.header->first; e; e = e->next) {
        const FieldObject& o = *ElementData<FieldObject>(e);
        if (o.kind == Rock) {
            ++count.rocks;
            // A rock sprite is at most 19 by 20.
            if (o.x > -19.0f && o.x < kScreenWidth && o.y > -20.0f && o.y < kScreenHeight)
                ++count.rocksOnScreen;
        }
        if (o.kind == TimeBonus || o.kind == SkullBomb || o.kind == SlowDown) ++count.pickups;
    }
    return count;
}

// Whether the ship, the score and the field are where the checked stretch
// left them.
bool EndsAsChecked() {
    return game.score == world.end.score && game.shipY == world.end.shipY &&
           game.flash == world.end.flash && game.fireCooldown == world.end.fireCooldown &&
           CountObjects() == world.endObjects;
}

// Plays a stretch from the saved start and checks it. False when it had a
// frame without 35 rocks, with a pickup, or after the round.
bool CheckStretch() {
    double objects = 0, onScreen = 0;
    for (int32_t frame = 0; frame < kStretch; ++frame) {
        Steer(frame);
        if (FramePass() != Step::Continue) return false;
        FieldCount count = CountField();
        if (count.rocks != kRocks || count.pickups != 0 || game.gameOver != 0) return false;
        objects += CountObjects();
        onScreen += count.rocksOnScreen;
    }
    world.objects = objects / kStretch;
    world.rocksOnScreen = onScreen / kStretch;
    world.end = game;
    world.endObjects = CountObjects();
    return true;
}

bool StartTheGame() {
    headless::QueueMessageBoxAnswer(kAnswerNo);
    if (!StartGame()) {
        world.failure = "the game did not start";
        return false;
    }
    if (!ScreenIsWindowed()) {
        world.failure = "the screen is not windowed";
        return false;
    }
    // No pacing: presents do not wait and the clocks stay where they are.
    SetFrameLimit(0);
    headless::PressKey(KeyReturn);
    Step step = Step::Continue;
    for (int32_t pass = 0; pass < kTitlePasses && step == Step::Continue; ++pass)
        step = TitlePass();
    headless::ReleaseKey(KeyReturn);
    if (step != Step::Play) {
        world.failure = "the title did not start a round";
        return false;
    }
    if (!ScreenHasFocus()) {
        world.failure = "the game's window does not have the focus";
        return false;
    }
    int32_t shown = headless::WindowPresents();
    PresentFrame();
    if (headless::WindowPresents() != shown + 1) {
        world.failure = "the present showed nothing in the window";
        return false;
    }
    return true;
}

void SetUpWorld() {
    headless::ResetWindows();
    headless::SetDesktopSize(1920, 1080);
    headless::ResetInput();
    headless::ResetAudio();
    headless::ResetClocks();
    StartProgram();
    if (!StartTheGame()) return;
    for (int32_t frame = 0; frame < kWarmUpFrames; ++frame) {
        Steer(frame);
        FramePass();
    }
    // A stretch that fails its check has moved the game on: the next try
    // starts from there, once the pickups in the field have gone.
    for (int32_t tried = 0; tried < kStretchTries; ++tried) {
        for (int32_t frame = 0; frame < kWarmUpFrames && CountField().pickups != 0; ++frame) {
            Steer(frame);
            FramePass();
        }
        world.start = Save();
        SeedRandom(kSeed);
        if (CheckStretch()) {
            Restore(world.start);
            world.ready = true;
            return;
        }
        if (game.gameOver != 0) break;
    }
    world.failure = "no stretch of play kept 35 rocks without pickups";
}

void TearDownWorld() {
    EndProgram();
    EndProcessHeaps();
    headless::ResetInput();
    headless::ResetAudio();
    headless::ResetWindows();
}

bool Ready(benchmark::State& state) {
    if (!world.ready) state.SkipWithError(world.failure.c_str());
    return world.ready;
}

void FrameRate(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs `frame` over the stretch again and again from its saved start.
template <typename Frame>
void Replay(benchmark::State& state, Frame frame) {
    if (!Ready(state)) return;
    Restore(world.start);
    int32_t played = 0;
    for (auto _ : state) {
        if (played == kStretch) {
            state.PauseTiming();
            bool same = EndsAsChecked();
            Restore(world.start);
            state.ResumeTiming();
            if (!same) {
                state.SkipWithError("the replay went another way than the checked stretch");
                break;
            }
            played = 0;
        }
        Steer(played);
        frame();
        ++played;
    }
    FrameRate(state);
    Restore(world.start);
}

// ---- Frames ----

void GameFrame(benchmark::State& state) {
    Replay(state, [] { benchmark::DoNotOptimize(FramePass()); });
    state.counters["objects"] = world.objects;
    state.counters["rocksOnScreen"] = world.rocksOnScreen;
}

void BareFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PollWindowEvent());
        PresentFrame();
        FillScreen(MakeColour(game.flash, game.flash, game.flash));
        benchmark::DoNotOptimize(ScreenHasFocus());
        benchmark::DoNotOptimize(PollWindowEvent());
    }
    FrameRate(state);
}

// ---- Parts of the frame ----

void Hud(benchmark::State& state, bool warning) {
    if (!Ready(state)) return;
    Restore(world.start);
    if (warning) game.endTime = CurrentDate() + 20;
    for (auto _ : state) {
        DrawPlayScreen();
        benchmark::ClobberMemory();
    }
    if (game.gameOver != 0) state.SkipWithError("the round ended while the HUD was drawn");
    Restore(world.start);
}

void StarfieldAndShip(benchmark::State& state) {
    if (!Ready(state)) return;
    Restore(world.start);
    for (auto _ : state) {
        DrawStarfieldAndShip();
        benchmark::ClobberMemory();
        // The starfield scrolls as in play, so every offset is drawn.
        game.backgroundX = float(game.backgroundX + -0.4);
        if (game.backgroundX < -640.0f) game.backgroundX = 0.0f;
    }
    Restore(world.start);
}

// What an active frame does that changes the state, without the present,
// the clear and the drawing of the texts, starfield and ship.
void FieldAndShipStep(benchmark::State& state) {
    Replay(state, [] {
        game.flash = RoundHalfToEven(game.flash / 1.2);
        ReadMouse();
        ReadKeyboard();
        UpdateField();
        RollPickups();
        ShipStep();
        benchmark::ClobberMemory();
    });
}

// ---- The HUD's pieces ----

// One drawing on the screen with nothing drawn: the context's cost.
void HudBeginEnd(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        BeginDrawing(GetScreenOutput());
        EndDrawing();
        benchmark::ClobberMemory();
    }
}

// The two texts of the play screen, as long as the game's, in one drawing.
void HudTexts(benchmark::State& state) {
    if (!Ready(state)) return;
    Restore(world.start);
    const std::string score = "Score: " + std::to_string(game.score);
    const char* time = "Remaining Time: 02:00";
    const uint32_t grey = MakeColour(200, 200, 200);
    for (auto _ : state) {
        BeginDrawing(GetScreenOutput());
        DrawString(0, 0, score.c_str(), grey, 0);
        DrawString(kScreenWidth - MeasureString(time), 0, time, grey, 0);
        EndDrawing();
        benchmark::ClobberMemory();
    }
}

// The water band, 640 by 50, in one drawing.
void WaterBandOurs(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        BeginDrawing(GetScreenOutput());
        DrawRect(0, 350, kScreenWidth, 50, WaterColour(game.flash));
        EndDrawing();
        benchmark::ClobberMemory();
    }
}

// A screen of 32-bit pixels filled a word at a time from `top` down.
void WordFill(benchmark::State& state, int32_t top) {
    std::vector<uint32_t> screen(size_t{kScreenWidth} * kScreenHeight);
    const uint32_t pixel = 0x00464614;
    for (auto _ : state) {
        for (int32_t y = top; y < kScreenHeight; ++y)
            std::fill_n(screen.data() + size_t(y) * kScreenWidth, kScreenWidth, pixel);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

// ---- The present and the clear ----

void PresentWindowed(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        PresentFrame();
        benchmark::ClobberMemory();
    }
}

void ClearOurs(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        FillScreen(0);
        benchmark::ClobberMemory();
    }
}

void PlainCopy(benchmark::State& state) {
    const size_t bytes = size_t{kScreenWidth} * kScreenHeight * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("Frame/Game", GameFrame);
    benchmark::RegisterBenchmark("Frame/Bare", BareFrame);
    benchmark::RegisterBenchmark("Frame/Hud", Hud, false);
    benchmark::RegisterBenchmark("Frame/HudWithWarning", Hud, true);
    benchmark::RegisterBenchmark("Frame/StarfieldAndShip", StarfieldAndShip);
    benchmark::RegisterBenchmark("Frame/FieldAndShipStep", FieldAndShipStep);
    benchmark::RegisterBenchmark("Hud/BeginEnd", HudBeginEnd);
    benchmark::RegisterBenchmark("Hud/Texts", HudTexts);
    benchmark::RegisterBenchmark("Hud/WaterBand/Ours", WaterBandOurs);
    benchmark::RegisterBenchmark("Hud/WaterBand/WordFill", WordFill, 350);
    benchmark::RegisterBenchmark("Clear/Screen/Ours", ClearOurs);
    benchmark::RegisterBenchmark("Clear/Screen/WordFill", WordFill, 0);
    benchmark::RegisterBenchmark("Present/Windowed", PresentWindowed);
    benchmark::RegisterBenchmark("Present/OneScreenCopy", PlainCopy);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SetUpWorld();
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDownWorld();
    return 0;
}
