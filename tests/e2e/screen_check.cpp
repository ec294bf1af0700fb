// e2e_screen_check: the screen, keyboard and mouse on a real display, driven
// from outside by screen_check.sh.
//
// Usage: e2e_screen_check windowed|full
// Opens a 640x400 screen (in the game's window, or full screen), then runs a
// frame loop like the game's: presents, fills the back buffer with two
// colours, left half and right half, that change every second, and reads the
// keyboard and mouse while the screen has the focus. It prints what the
// checks wait for: "presenting", "phase N", "focus 0|1", "key CODE down|up"
// for the game's keys, "mouse X Y" and "done". Escape or closing the window
// ends it; after a minute it gives up (exit code 1).
//
// With RH_SCREEN_CHECK_LOG naming a file, the time of every present (in
// microseconds since the first) is written there at the end, one a line, for
// measuring the pacing. The game itself reads no environment variable.
#include <cstdint>
#include <cstdio>   // printf, fopen
#include <cstdlib>  // getenv
#include <cstring>  // strcmp
#include <vector>

#include "platform/system/system.h"          // PerformanceCounter, TickCount
#include "runtime/core/lifecycle.h"          // StartProgram, EndProgram
#include "runtime/drawing/drawing_output.h"  // the back buffer's pixels
#include "runtime/input/input.h"             // keyboard and mouse
#include "runtime/screen/screen.h"           // the screen
#include "runtime/window/window.h"           // the game's window, events

namespace {

constexpr const char* kTitle = "Rockhail Screen Check";
constexpr uint32_t kTimeLimitMilliseconds = 60000;
constexpr uint32_t kGameWindowFlags = 0xC80001;  // caption, system menu, centred

// Left and right colours of each phase, as red, green, blue.
struct Phase {
    uint8_t left[3];
    uint8_t right[3];
};
constexpr Phase kPhases[] = {
    {{0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF}},
    {{0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00}},
};
constexpr int32_t kPhaseCount = sizeof kPhases / sizeof kPhases[0];

constexpr int32_t kWatchedKeys[] = {KeyEscape,      KeyReturn,       KeySpace,
                                    KeyLeftControl, KeyRightControl, KeyRightShift};

void Say(const char* format, int32_t a = 0, int32_t b = 0) {
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

// The runtime's end, with an exit code of our own (ExitProgram gives 0).
int End(int code) {
    EndProgram();
    EndProcessHeaps();
    return code;
}

uint32_t PixelValue(const uint8_t rgb[3], int32_t format) {
    if (format == 6) return rgb[0] | rgb[1] << 8 | static_cast<uint32_t>(rgb[2]) << 16;
    return static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

// Fills the back buffer through the screen's drawing output; false when its
// pixels cannot be had or are not 32-bit.
bool Fill(const Phase& phase) {
    DrawingOutput* output = GetScreenOutput();
    if (output == nullptr) return false;
    uint8_t* pixels = output->getPixels();
    bool filled = pixels != nullptr && (output->pixelFormat == 6 || output->pixelFormat == 7);
    if (filled) {
        uint32_t left = PixelValue(phase.left, output->pixelFormat);
        uint32_t right = PixelValue(phase.right, output->pixelFormat);
        for (int32_t y = 0; y < output->height; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * output->pitch);
            for (int32_t x = 0; x < output->width; ++x)
                row[x] = x < output->width / 2 ? left : right;
        }
    }
    output->stop();
    return filled;
}

void WritePresentLog(const std::vector<uint64_t>& presents) {
    const char* path = std::getenv("RH_SCREEN_CHECK_LOG");
    if (path == nullptr || presents.empty()) return;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    uint64_t frequency = platform::PerformanceFrequency();
    for (uint64_t at : presents) {
        std::fprintf(file, "%llu\n",
                     static_cast<unsigned long long>((at - presents[0]) * 1000000 / frequency));
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    bool full = argc > 1 && std::strcmp(argv[1], "full") == 0;
    if (argc < 2 || (!full && std::strcmp(argv[1], "windowed") != 0)) {
        std::fprintf(stderr, "usage: %s windowed|full\n", argv[0]);
        return 2;
    }
    StartProgram();
    if (InitScreenLibrary() == 0 || OpenKeyboard() == 0 || OpenMouse() == 0) {
        Say("start failed");
        return End(1);
    }
    if (full) {
        if (OpenScreen(640, 400, 32, kTitle) == 0) {
            Say("OpenScreen failed");
            return End(1);
        }
    } else if (OpenWindow(0, 0, 0, 640, 400, kTitle, kGameWindowFlags) == 0 ||
               OpenWindowedScreen(WindowHandleOf(0), 0, 0, 640, 400, 0, 0, 0) == 0) {
        Say("OpenWindowedScreen failed");
        return End(1);
    }
    Say("opened, pixel format %d", ScreenPixelFormat());

    std::vector<uint64_t> presents;
    presents.reserve(4096);
    uint32_t start = platform::TickCount();
    int32_t phase = -1;
    int32_t focus = -1;
    int32_t mouseX = 0, mouseY = 0;
    bool keys[256] = {};
    int code = 1;
    while (platform::TickCount() - start < kTimeLimitMilliseconds) {
        if (PollWindowEvent() == WindowClosedEvent) {
            code = 0;
            break;
        }
        PresentFrame();
        presents.push_back(platform::PerformanceCounter());
        if (presents.size() == 2) Say("presenting");  // the first filled frame is shown

        int32_t now = static_cast<int32_t>((platform::TickCount() - start) / 1000 % kPhaseCount);
        if (!Fill(kPhases[now])) {
            Say("cannot fill the back buffer");
            break;
        }
        if (now != phase) {
            phase = now;
            Say("phase %d", phase);
        }

        int32_t hasFocus = ScreenHasFocus();
        if (hasFocus != focus) {
            focus = hasFocus;
            Say("focus %d", focus);
        }
        if (hasFocus) {
            SetMouseReleased(0);
            ReadMouse();
            ReadKeyboard();
            for (int32_t key : kWatchedKeys) {
                bool down = IsKeyDown(key) != 0;
                if (down == keys[key]) continue;
                keys[key] = down;
                Say(down ? "key %d down" : "key %d up", key);
            }
            if (MousePositionX() != mouseX || MousePositionY() != mouseY) {
                mouseX = MousePositionX();
                mouseY = MousePositionY();
                Say("mouse %d %d", mouseX, mouseY);
            }
            if (keys[KeyEscape]) {
                code = 0;
                break;
            }
        } else {
            SetMouseReleased(1);
            platform::Sleep(20);
        }
        if (PollWindowEvent() == WindowClosedEvent) {
            code = 0;
            break;
        }
    }
    Say(code == 0 ? "done" : "timed out");
    WritePresentLog(presents);
    return End(code);
}
