// web_pictures: what the game shows in its window on the headless backend, as
// the web page's check compares its canvas with: the title screen's first
// frame, and a paused frame (the focus away in play). Written as binary PPM
// files title.ppm and paused.ppm into the directory given.
#include <cstdio>
#include <string>

#include "game/flow.h"
#include "game/game_state.h"  // kGameWindow
#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"
#include "runtime/input/input.h"    // KeyReturn
#include "runtime/screen/screen.h"  // SetFrameLimit
#include "runtime/window/window.h"  // WindowHandleOf

namespace {

constexpr int32_t kAnswerNo = 7;

// The channel of a pixel value under a mask, as 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<uint8_t>((pixel & mask) * 255 / mask);
}

bool WritePpm(const std::string& path, const headless::Picture& picture) {
    if (picture.width == 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint32_t pixel = picture.Pixel(x, y);
            const platform::PixelFormat& format = picture.format;
            uint8_t rgb[3] = {Channel(pixel, format.redMask), Channel(pixel, format.greenMask),
                              Channel(pixel, format.blueMask)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];
    headless::ResetClocks();
    headless::ResetWindows();
    headless::ResetInput();
    headless::ResetAudio();
    headless::QueueMessageBoxAnswer(kAnswerNo);
    StartProgram();
    if (!StartGame()) return 1;
    platform::WindowHandle window = WindowHandleOf(kGameWindow);
    SetFrameLimit(0);
    // The window's opening events first: their painting would blacken the
    // window after the first presents.
    while (PollWindowEvent() != 0) {
    }
    // The first pass draws the title; the second presents it.
    TitlePass();
    TitlePass();
    bool written = WritePpm(directory + "/title.ppm", headless::WindowPicture(window));
    headless::PressKey(KeyReturn);
    TitlePass();
    headless::ReleaseKey(KeyReturn);
    headless::GiveDesktopFocus(0);
    FramePass();
    FramePass();
    written = WritePpm(directory + "/paused.ppm", headless::WindowPicture(window)) && written;
    EndProgram();
    return written ? 0 : 1;
}
