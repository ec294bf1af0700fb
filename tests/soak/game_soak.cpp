// game_soak: the whole game on the headless backend under random input for a
// given time, to find what only a long run shows (leaks, growth, faults that
// need many rounds). Run by hand:
//
//   game_soak [--minutes M | --seconds S] [--seed N] [--sample SECONDS]
//
// The player holds and releases keys and mouse buttons, moves the mouse and
// turns the wheel, gives the focus away and back (sometimes the full
// screen's surfaces are lost meanwhile), lets rounds run out and starts them
// again, and now and then quits the game, which then starts again from the runtime's start, in a
// window or on the full screen. The virtual clocks move with the game's own
// pacing and sleeps, and jump now and then so that rounds end often.
//
// Every sample period it prints the frames, rounds and resident memory so far;
// at the end a summary that compares the resident memory of the run's two
// halves. Exit code 0 unless the game fails to start.
#include <unistd.h>  // sysconf

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "game/flow.h"
#include "game/game_state.h"
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"  // PostMessage, WM_CLOSE
#include "runtime/core/lifecycle.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/window/window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;

struct SoakOptions {
    double seconds = 60.0;
    uint32_t seed = 0;
    bool seeded = false;
    double sample = 10.0;
};

bool ParseSoakOptions(int argc, char** argv, SoakOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        double number = std::strtod(value, &end);
        if (*end != '\0' || number < 0) return false;
        if (!std::strcmp(name, "--minutes")) {
            options->seconds = number * 60.0;
        } else if (!std::strcmp(name, "--seconds")) {
            options->seconds = number;
        } else if (!std::strcmp(name, "--seed")) {
            options->seed = static_cast<uint32_t>(number);
            options->seeded = true;
        } else if (!std::strcmp(name, "--sample")) {
            if (number <= 0) return false;
            options->sample = number;
        } else {
            return false;
        }
    }
    return true;
}

// Resident memory of this process in KiB.
int64_t ResidentKiB() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return -1;
    long long size = 0;
    long long resident = 0;
    int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    if (read != 2) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The player: random input on the headless devices, with what is held kept
// so that it can be let go again.
class Player {
  public:
    explicit Player(uint32_t seed) : random_(seed) {}

    bool Chance(uint32_t oneIn) { return random_() % oneIn == 0; }
    int32_t Between(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(random_() % uint32_t(high - low + 1));
    }

    // The keys the game reads, other keys, the buttons and the mouse.
    void Play() {
        static const int32_t kGameKeys[] = {
            KeySpace,  KeyLeftControl, KeyRightControl, KeyRightShift,
            KeyReturn, 0x1E /* A */,   0x48 /* Up */,   0xC8 /* Up, extended */};
        if (Chance(6)) {
            int32_t key = Chance(4) ? Between(2, 0xFF)
                                    : kGameKeys[random_() % (sizeof kGameKeys / sizeof *kGameKeys)];
            // Escape quits: the soak quits on purpose, elsewhere.
            if (key != KeyEscape && key != (KeyEscape | 0x80)) Press(key);
        }
        if (!keys_.empty() && Chance(5)) {
            size_t at = random_() % keys_.size();
            headless::ReleaseKey(keys_[at]);
            keys_.erase(keys_.begin() + long(at));
        }
        // A tap: down and up before the game reads the keys.
        if (Chance(40)) {
            int32_t key = Chance(2) ? KeyReturn : KeyLeftControl;
            headless::PressKey(key);
            headless::ReleaseKey(key);
            for (size_t i = 0; i < keys_.size(); ++i)
                if (keys_[i] == key) keys_.erase(keys_.begin() + long(i--));
        }
        if (Chance(3)) headless::MoveMouse(Between(-40, 40), Between(-40, 40));
        if (Chance(50)) headless::TurnWheel(Between(-3, 3) * 120);
        if (Chance(15)) {
            int32_t button = Between(0, 2);
            if (buttons_[button])
                headless::ReleaseMouseButton(button);
            else
                headless::PressMouseButton(button);
            buttons_[button] = !buttons_[button];
        }
    }

    // Everything held is let go (the devices' state is reset with the input).
    void Forget() {
        keys_.clear();
        for (bool& button : buttons_) button = false;
    }

  private:
    void Press(int32_t key) {
        for (int32_t held : keys_)
            if (held == key) return;
        headless::PressKey(key);
        keys_.push_back(key);
    }

    std::mt19937 random_;
    std::vector<int32_t> keys_;
    bool buttons_[3] = {false, false, false};
};

void ResetBackend() {
    headless::ResetClocks();
    headless::ResetWindows();
    headless::ResetInput();
    headless::ResetAudio();
}

struct Counts {
    int64_t frames = 0;
    int64_t pausedFrames = 0;  // without the focus
    int64_t rounds = 0;        // started
    int64_t roundsOver = 0;    // ran out
    int64_t runs = 0;          // game starts
    int64_t fullScreenRuns = 0;
    int64_t focusLosses = 0;
    int64_t surfaceLosses = 0;
};

// One run of the program, from the runtime's start to its end: false if the
// game did not start.
bool RunGame(Player& player, Counts& counts, Clock::time_point deadline,
             const std::function<void()>& sample) {
    ResetBackend();
    player.Forget();
    headless::SetDesktopSize(1024, 768);
    StartProgram();
    bool fullScreen = player.Chance(4);
    headless::QueueMessageBoxAnswer(fullScreen ? kAnswerYes : kAnswerNo);
    bool started = StartGame();
    if (started) {
        ++counts.runs;
        if (fullScreen) ++counts.fullScreenRuns;
        platform::WindowHandle ours =
            fullScreen ? headless::FullScreen().window : WindowHandleOf(kGameWindow);
        platform::WindowHandle other = headless::CreateOtherProgramWindow("other");
        // A run lasts some tens of thousands of frames before the player quits.
        int64_t quitAt = counts.frames + player.Between(2000, 40000);
        int32_t awayFor = 0;
        bool playing = false;
        int32_t lastEnd = game.endTime;
        int32_t lastOver = game.gameOver;
        Step step = Step::Continue;
        while (step != Step::End) {
            player.Play();
            if (awayFor > 0 && --awayFor == 0) headless::GiveDesktopFocus(ours);
            if (awayFor == 0 && player.Chance(1500)) {
                ++counts.focusLosses;
                awayFor = player.Between(1, 200);
                headless::GiveDesktopFocus(player.Chance(8) ? 0 : other);
                // Only the full screen takes its surfaces back (a windowed
                // screen's are never lost on a real desktop).
                if (fullScreen && player.Chance(2)) {
                    ++counts.surfaceLosses;
                    headless::TakeSurfacesAway();
                }
            }
            if (player.Chance(2000))
                headless::AdvanceClocks(uint32_t(player.Between(1, 90)) * 1000);
            if (counts.frames >= quitAt || Clock::now() >= deadline) {
                if (player.Chance(2))
                    headless::PressKey(KeyEscape);
                else
                    platform::PostMessage(ours, platform::WM_CLOSE, 0, 0);
            }

            if (!playing) {
                step = TitlePass();
                playing = step == Step::Play;
            } else {
                step = FramePass();
            }
            ++counts.frames;
            if (!ScreenHasFocus()) ++counts.pausedFrames;
            if (game.endTime != lastEnd) ++counts.rounds;
            if (game.gameOver && !lastOver) ++counts.roundsOver;
            lastEnd = game.endTime;
            lastOver = game.gameOver;
            sample();
        }
    }
    EndProgram();
    EndProcessHeaps();
    ResetBackend();
    return started;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseSoakOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: %s [--minutes M | --seconds S] [--seed N] [--sample SECONDS]\n",
                     argv[0]);
        return 2;
    }
    if (!options.seeded) options.seed = std::random_device{}();
    std::printf("soak: %.0f s, seed %" PRIu32 "\n", options.seconds, options.seed);
    std::fflush(stdout);

    Player player(options.seed);
    Counts counts;
    Clock::time_point start = Clock::now();
    Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.seconds));
    Clock::time_point nextSample = start + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(options.sample));
    std::vector<int64_t> resident;

    auto print = [&](Clock::time_point now) {
        double elapsed = std::chrono::duration<double>(now - start).count();
        int64_t kib = ResidentKiB();
        resident.push_back(kib);
        std::printf("t=%7.1fs frames=%" PRId64 " paused=%" PRId64 " rounds=%" PRId64
                    " over=%" PRId64 " runs=%" PRId64 " full-screen=%" PRId64
                    " focus-losses=%" PRId64 " surface-losses=%" PRId64 " rss=%" PRId64 " KiB\n",
                    elapsed, counts.frames, counts.pausedFrames, counts.rounds, counts.roundsOver,
                    counts.runs, counts.fullScreenRuns, counts.focusLosses, counts.surfaceLosses,
                    kib);
        std::fflush(stdout);
    };
    std::function<void()> sample = [&] {
        if (counts.frames % 64 != 0) return;
        Clock::time_point now = Clock::now();
        if (now < nextSample) return;
        print(now);
        while (nextSample <= now)
            nextSample += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(options.sample));
    };

    while (Clock::now() < deadline) {
        if (!RunGame(player, counts, deadline, sample)) {
            std::fprintf(stderr, "soak: the game did not start\n");
            return 1;
        }
    }
    print(Clock::now());

    // After the first sample, when the program has warmed up: the highest
    // resident size of the first half of the samples against the second's.
    // (A run's size depends on its screen; a leak shows as a later half that
    // keeps rising above the earlier.)
    size_t half = resident.size() / 2;
    int64_t firstHalf = 0;
    int64_t secondHalf = 0;
    for (size_t i = 0; i < resident.size(); ++i) {
        int64_t& high = i < half ? firstHalf : secondHalf;
        if (resident[i] > high) high = resident[i];
    }
    std::printf("soak: done: %" PRId64 " frames, %" PRId64 " rounds (%" PRId64 " ran out), %" PRId64
                " game starts (%" PRId64 " full screen); rss first %" PRId64
                " KiB, highest in the first half %" PRId64 " KiB, in the second half %" PRId64
                " KiB, after the last end %" PRId64 " KiB\n",
                counts.frames, counts.rounds, counts.roundsOver, counts.runs, counts.fullScreenRuns,
                resident.front(), firstHalf, secondHalf, resident.back());
    return 0;
}
