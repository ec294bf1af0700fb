// catcher: a small game on the Rockhail runtime. A cup at the bottom of the
// screen moves left and right (arrow keys or a pad's cross) and catches the
// gems that fall from the top; each catch plays a chime. Escape, the pad's
// Back button or closing the window quits.
//
// The game is cut into a start and one call a frame, so that the program
// (main.cpp) runs it on the SDL2 backend and its test (catcher_test.cpp) runs
// it frame by frame on the headless backend.
#pragma once

#include <cstdint>

constexpr int32_t kCatcherWidth = 320;
constexpr int32_t kCatcherHeight = 240;
constexpr intptr_t kCatcherWindow = 0;     // the window's object number
constexpr uint32_t kCupColour = 0x00FFFF;  // yellow: red + green x 256
constexpr uint32_t kTextColour = 0xFFFFFF;

struct Catcher {
    int32_t cupX;  // the cup's top-left corner
    int32_t cupY;
    int32_t gemX;  // the gem's
    int32_t gemY;
    int32_t caught;
    int32_t missed;
};
extern Catcher catcher;

// After StartProgram: opens the libraries, the screen (full screen or in a
// window), and makes the pictures and the sound. False when something could
// not be opened (a message box has said what).
bool StartCatcher(bool fullScreen);
// One frame: the window's events, the picture drawn last time shown, the
// input read, the cup and the gem moved and drawn. False when the player quits.
bool CatcherFrame();
