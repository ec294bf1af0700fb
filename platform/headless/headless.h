/// \file
/// headless: the test backend's controls.
///
/// No window system and no real time: the clocks are virtual and move only when
/// a test sets or advances them, or when the program sleeps (a sleep advances
/// every clock by its length and returns at once). The desktop is a size, a
/// fixed frame for captioned windows, message boxes answered from a queue the
/// test fills in advance, and a pump hook through which the test feeds messages
/// while the program waits for them.
#pragma once

#include <cstdint>
#include <functional>  // the hooks
#include <string>
#include <vector>

#include "platform/display/display.h"  // PixelFormat
#include "platform/input/input.h"      // PadButton, PadTrigger
#include "platform/system/system.h"
#include "platform/windows/windows.h"  // WindowHandle, Point, Rect

namespace headless {

/// Puts the whole backend back to its defaults: the clocks, the desktop and its
/// windows, the display, the input and the audio (each Reset below). A test
/// calls it before the program starts and after it ended.
void Reset();

/// Puts every virtual clock back to its default (tick count 0, counter 0 at
/// 10 MHz, local time 2026-01-01 12:00:00.000).
void ResetClocks();
void SetTickCount(uint32_t milliseconds);
void SetPerformanceCounter(uint64_t ticks);
void SetPerformanceFrequency(uint64_t ticksPerSecond);
void SetLocalTime(const platform::LocalTime& time);
/// Moves the tick count, the counter and the local time on together.
void AdvanceClocks(uint32_t milliseconds);
/// Milliseconds slept by the program since the last reset.
uint64_t SleptMilliseconds();

// ---- Windows and the desktop ----

/// Forgets every window (sending nothing), empties the queue and puts the
/// desktop, the message boxes, the hooks and the cursor back to their defaults:
/// a 1920 x 1080 desktop, no answers queued, no hooks, the arrow cursor shown
/// at 0,0. Tests call it before and after each test.
void ResetWindows();
void SetDesktopSize(int32_t width, int32_t height);

/// The frame of a top-level window with a caption (WS_CAPTION): a border on
/// each side and a caption bar over a border on top. Other windows have none.
constexpr int32_t kFrameBorder = 3;
constexpr int32_t kFrameTop = 26;  ///< caption 23 + border 3

/// Called from every pump of the backend's events with its wait (0: none, -1:
/// without limit): the place where a test posts what the outside would. A wait
/// without limit that ends with nothing to deliver stops the program with a
/// message on stderr instead of hanging. A positive wait that ends with nothing
/// to deliver advances the clocks by its length.
void SetPumpHook(std::function<void(int32_t waitMilliseconds)> hook);

/// Message boxes take their answers from this queue, first in first out. With
/// none queued a box answers as if Return were pressed: its default button (the
/// first, IDOK, IDABORT, IDYES, IDRETRY or IDCANCEL, unless bits 8-9 of the
/// flags name another). Queue 0 for a box that cannot be shown.
void QueueMessageBoxAnswer(int32_t answer);
/// Called while a box is up, before it is answered (it may queue the answer).
void SetMessageBoxHook(std::function<void()> hook);
struct MessageBoxRecord {
    platform::WindowHandle owner;
    std::string text;
    std::string title;
    uint32_t flags;
};
MessageBoxRecord LastMessageBox();
int32_t MessageBoxCount();  ///< shown since the last reset

/// A visible top-level window of another program (other thread and process
/// ids), made without activating anything.
platform::WindowHandle CreateOtherProgramWindow(const char* title);
/// The desktop gives its focus to this window (ours or another program's; 0:
/// to nothing), as the user clicking it would.
void GiveDesktopFocus(platform::WindowHandle window);

/// Makes the creation of windows fail from now on, or work again.
void FailWindowCreation(bool fail);

/// Windows that have an outside counterpart now (shown top-level windows), as
/// the common code reported them, in handle order.
std::vector<platform::WindowHandle> OutsideWindows();

/// The cursor: the display count of the common code and what the outside was
/// last told.
struct CursorView {
    int32_t displayCount;
    bool visible;
    platform::Point position;
    bool confined;
    platform::Rect clip;
    int32_t shape;
    int32_t moves;         ///< how often the outside was told to move it
    int32_t confinements;  ///< how often to confine or free it
};
CursorView Cursor();

// ---- Keyboard and mouse ----

/// Lets every key go, clears the failures and the event numbering and empties
/// the devices still alive. Tests call it before and after each test.
void ResetInput();
/// Keys by keyboard scan code (extended keys with bit 7 set).
void PressKey(int32_t scanCode);
void ReleaseKey(int32_t scanCode);
/// Relative motion, wheel units (kWheelUnitsPerStep a notch) and the buttons
/// (0 left, 1 right, 2 middle), as the outside mouse would report them.
void MoveMouse(int32_t dx, int32_t dy);
void TurnWheel(int32_t units);
void PressMouseButton(int32_t button);
void ReleaseMouseButton(int32_t button);
/// Game pads by a number of the test's choosing, as a backend reports them:
/// buttons, the triggers' travel (0 to platform::kPadTriggerFull), unplugging.
void PressPadButton(int32_t pad, platform::PadButton button);
void ReleasePadButton(int32_t pad, platform::PadButton button);
void PullPadTrigger(int32_t pad, platform::PadTrigger trigger, int32_t travel);
void UnplugPad(int32_t pad);
/// Makes the input system, the keyboard or mouse devices, or the wheel's
/// granularity (a mouse without a wheel) fail from now on, or work again.
void FailInputSystem(bool fail);
void FailKeyboardDevice(bool fail);
void FailMouseDevice(bool fail);
void FailWheelGranularity(bool fail);
/// Input systems and devices made and not yet released.
int32_t LiveInputSystems();
int32_t LiveInputDevices();

// ---- Display ----

/// Releases every display device still alive and puts the display back to its
/// defaults: present, a 32-bit desktop with red in the high byte, nothing
/// shown, no full screen, no presents counted. ResetWindows calls it too.
void ResetDisplay();
/// The desktop's pixel format by format code: 1 (8 bits, palette), 2 (16 bits
/// 5-5-5), 3 (16 bits 5-6-5), 4 and 5 (24 bits, red in the low or the high
/// byte), 6 and 7 (32 bits, red low or high). False for other codes. A full
/// screen of the desktop's depth gets its format; other depths get 8 bits, 5-6-5
/// or red high, and depths other than 8, 16, 24 and 32 are refused.
bool SetDesktopPixelFormat(int32_t code);
/// The full screen's display: its refresh rate, and whether its presents wait
/// for the refresh (vsync) or the backend waits by the clock. The flips then
/// take virtual time (sleeping) as RefreshesPerFrame has them. 0 Hz, the
/// default: flips take no time at all.
void SetDisplayRefresh(int32_t hertz, bool vsync);
/// Without a display no display device can be made, and a device made before
/// opens no screen: it has neither a full-screen mode nor desktop surfaces.
void SetDisplayAvailable(bool available);
/// Takes the display away: every surface but the system-memory ones is lost
/// until it is restored.
void TakeSurfacesAway();

/// Pixels as shown: width x height in a format, rows of width x bytes per
/// pixel without padding, the top row first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    platform::PixelFormat format{0, 0, 0, 0};
    std::vector<uint8_t> pixels;
    /// The pixel's value (little-endian, as in memory); 0 outside.
    uint32_t Pixel(int32_t x, int32_t y) const;
    /// The pixel as a colour, red + green x 256 + blue x 65536, whatever the
    /// format: each channel's bits scaled to 0-255. 0 outside, and for 8 bits
    /// (a palette, which has no channels).
    uint32_t Colour(int32_t x, int32_t y) const;
};
/// What the window's client area shows: a picture of its client size in the
/// desktop's format, 0 where nothing was shown. Empty when nothing was ever
/// shown in it, or the window is gone.
Picture WindowPicture(platform::WindowHandle window);
/// Times pixels were shown in any window since the reset.
int32_t WindowPresents();
struct FullScreenView {
    platform::WindowHandle window;  ///< 0: no full screen
    int32_t width;                  ///< the size the program asked for
    int32_t height;
    Picture picture;   ///< the last one flipped to it, not scaled
    int32_t presents;  ///< flips shown since the reset
};
FullScreenView FullScreen();

// ---- Audio ----

/// Releases every audio device still alive (with its buffers), clears the
/// failures and opens no output. Tests call it before and after each test.
void ResetAudio();
/// The output's rate in frames a second; every frame is two samples, left then
/// right, 16-bit signed.
constexpr int32_t kAudioRate = 44100;
/// Runs the mixer for this many frames, as the audio output would, and returns
/// what it made: frames x 2 samples. Silence while no device is alive.
std::vector<int16_t> MixFrames(int32_t frames);
/// Frames mixed since the reset.
int64_t MixedFrames();
/// Makes the audio output (so every device's creation), the creation of sound
/// buffers or their duplication fail from now on, or work again.
void FailAudioOutput(bool fail);
void FailSoundBuffers(bool fail);
void FailDuplicates(bool fail);
/// Audio devices and sound buffers made and not yet released; whether the
/// output is open.
int32_t LiveAudioDevices();
int32_t LiveSoundBuffers();
bool AudioOutputOpen();

}  // namespace headless
