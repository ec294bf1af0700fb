/// \file
/// screen: the display, presenting and pacing frames, and focus loss.
///
/// The library loads the display device at start-up, keeps a hidden window
/// that stands for the program on the desktop, and opens a double-buffered
/// screen either full screen (exclusive, flipping) or inside a window
/// (a back buffer copied into the window, paced to about 60 frames a second).
/// Everything the game draws goes into the back buffer; PresentFrame shows it.
/// Depends on: core (object tables), window (windows), input (the keyboard),
/// platform/display/display.h, platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle, Rect

struct DrawingOutput;

/// Starts the screen library: its sprite table, the hidden window that
/// stands for the program, the keyboard and the display device. A program
/// calls it before anything else of the screen, the keyboard, the sound or
/// the mouse. 1 on success, 0 when any of them fails.
int32_t InitScreenLibrary();
/// Ends the library: the screen, every sprite, the display device and the
/// hidden window. EndProgram calls it.
void EndScreenLibrary();
/// Opens a full screen of width x height pixels at `depth` bits a pixel (8,
/// 16, 24 or 32), titled `title`, closing any screen open before. The
/// desktop's mode is kept: the screen is shown scaled to the whole desktop,
/// its aspect kept. 1 on success, 0 when the display cannot give it.
int32_t OpenScreen(int32_t width, int32_t height, int32_t depth, const char* title);
/// Opens a screen of width x height pixels inside `window` (WindowHandleOf a
/// window of OpenWindow), in the desktop's pixel format, closing any screen
/// open before. Its top-left corner is `leftOffset`, `topOffset` pixels into
/// the window's inside; with `stretch` non-zero it fills the window's inside
/// but for the right and bottom offsets, scaled. Presents are paced at 60
/// frames a second unless SetFrameLimit chose another rate. 1 on success, 0
/// for a window that does not exist or when the display cannot give it.
int32_t OpenWindowedScreen(platform::WindowHandle window, int32_t leftOffset, int32_t topOffset,
                           int32_t width, int32_t height, int32_t stretch, int32_t rightOffset,
                           int32_t bottomOffset);
/// Closes the open screen and releases every sprite; nothing when none is open.
void CloseCurrentScreen();
/// The back buffer's drawing output; null while a drawing on the screen is in
/// progress or no device context can be had.
DrawingOutput* GetScreenOutput();
/// Creates the hidden window once; non-zero if it exists.
int32_t CreateHiddenWindow();

/// Shows what was drawn into the back buffer since the last present: a full
/// screen flips (restoring the display and the sprites if it was taken away),
/// a windowed screen waits for its frame time and copies the back buffer into
/// its window. The back buffer's content afterwards is not defined: a frame
/// starts with FillScreen. A drawing in progress on the screen ends.
void PresentFrame();
/// 1 while the screen has the focus: full screen, its active flag; windowed,
/// the screen window is the foreground window.
int32_t ScreenHasFocus();
/// Paces windowed presents at `rate` frames a second (0: none). 0, and the
/// pacing unchanged, without a performance counter or for a negative rate.
int32_t SetFrameLimit(int32_t rate);

/// The window that stands for the screen: a windowed screen's window, else
/// the hidden window.
platform::WindowHandle ScreenWindow();
/// 1 while the open screen is a windowed one, else 0.
int32_t ScreenIsWindowed();
/// The open screen's width in pixels (the last one opened's, once closed).
int32_t ScreenWidth();
/// The open screen's height in pixels.
int32_t ScreenHeight();
/// The open screen's bits a pixel.
int32_t ScreenDepth();
/// The open screen's pixel format code: 1 (8 bits), 2 (16 bits 5-5-5), 3 (16
/// bits 5-6-5), 4 and 5 (24 bits, red in the low or the high byte), 6 and 7
/// (32 bits, red low or high).
int32_t ScreenPixelFormat();
/// A windowed screen's placement in its window: the insets (left, top, right,
/// bottom) from the window's outer edges.
platform::Rect ScreenInsets();
/// 1 when a windowed screen is stretched to its window, else 0.
int32_t ScreenStretched();
