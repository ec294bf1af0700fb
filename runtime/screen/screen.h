// screen: the display, presenting and pacing frames, and focus loss.
//
// The library loads the display device at start-up, keeps a hidden window
// that stands for the program on the desktop, and opens a double-buffered
// screen either full screen (exclusive, flipping) or inside a window
// (a back buffer copied into the window, paced to about 60 frames a second).
// Everything the game draws goes into the back buffer; PresentFrame shows it.
// Depends on: core (object tables), window (windows), input (the keyboard),
// platform/display/display.h, platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle, Rect

struct DrawingOutput;

int32_t InitScreenLibrary();
void EndScreenLibrary();
int32_t OpenScreen(int32_t width, int32_t height, int32_t depth, const char* title);
int32_t OpenWindowedScreen(platform::WindowHandle window, int32_t leftOffset, int32_t topOffset,
                           int32_t width, int32_t height, int32_t stretch, int32_t rightOffset,
                           int32_t bottomOffset);
void CloseCurrentScreen();
// The back buffer's drawing output; null while a drawing on the screen is in
// progress or no device context can be had.
DrawingOutput* GetScreenOutput();
// Creates the hidden window once; non-zero if it exists.
int32_t CreateHiddenWindow();

void PresentFrame();
// 1 while the screen has the focus: full screen, its active flag; windowed,
// the screen window is the foreground window.
int32_t ScreenHasFocus();
// Paces windowed presents at `rate` frames a second (0: none). 0, and the
// pacing unchanged, without a performance counter or for a negative rate.
int32_t SetFrameLimit(int32_t rate);

// What other libraries read of the screen.
platform::WindowHandle ScreenWindow();  // the hidden window, or a windowed screen's window
int32_t ScreenIsWindowed();
int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t ScreenDepth();
int32_t ScreenPixelFormat();  // 1 to 7
// A windowed screen's placement in its window: the insets (left, top, right,
// bottom) and the stretch flag.
platform::Rect ScreenInsets();
int32_t ScreenStretched();
