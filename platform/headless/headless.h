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
/// Sets the millisecond tick count.
void SetTickCount(uint32_t milliseconds);
/// Sets the performance counter, in its ticks.
void SetPerformanceCounter(uint64_t ticks);
/// Sets the performance counter's ticks a second.
void SetPerformanceFrequency(uint64_t ticksPerSecond);
/// Sets the local wall clock.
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
/// Sets the desktop's size in pixels.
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
/// A message box as the program asked for it.
struct MessageBoxRecord {
    platform::WindowHandle owner;  ///< its owner window, 0 for none
    std::string text;              ///< its text
    std::string title;             ///< its title
    uint32_t flags;                ///< its buttons and icon (MB_ flags)
};
/// The last message box shown since the reset (empty when none was).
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
    int32_t displayCount;      ///< shown while 0 or more
    bool visible;              ///< what the outside shows
    platform::Point position;  ///< on the desktop
    bool confined;             ///< held inside `clip`
    platform::Rect clip;       ///< where it is held, on the desktop
    int32_t shape;             ///< the cursor's shape number
    int32_t moves;             ///< how often the outside was told to move it
    int32_t confinements;      ///< how often to confine or free it
};
/// The cursor as it stands now.
CursorView Cursor();

// ---- Keyboard and mouse ----

/// Lets every key go, clears the failures and the event numbering and empties
/// the devices still alive. Tests call it before and after each test.
void ResetInput();
/// Presses a key, by keyboard scan code (extended keys with bit 7 set), as
/// the outside keyboard would.
void PressKey(int32_t scanCode);
/// Lets the key go.
void ReleaseKey(int32_t scanCode);
/// Moves the mouse by this many device units, as the outside mouse would report it.
void MoveMouse(int32_t dx, int32_t dy);
/// Turns the wheel by this many units (platform::kWheelUnitsPerStep a notch).
void TurnWheel(int32_t units);
/// Presses a mouse button: 0 left, 1 right, 2 middle.
void PressMouseButton(int32_t button);
/// Lets a mouse button go.
void ReleaseMouseButton(int32_t button);
/// Presses a button of the pad `pad`, a number of the test's choosing, as a
/// backend reports it; the pad counts as plugged in from its first report.
void PressPadButton(int32_t pad, platform::PadButton button);
/// Lets a pad's button go.
void ReleasePadButton(int32_t pad, platform::PadButton button);
/// Pulls a pad's trigger to its travel, 0 (let go) to platform::kPadTriggerFull.
void PullPadTrigger(int32_t pad, platform::PadTrigger trigger, int32_t travel);
/// Unplugs the pad: whatever it held is let go.
void UnplugPad(int32_t pad);
/// Makes the input system's creation fail from now on, or work again.
void FailInputSystem(bool fail);
/// Makes the keyboard device's creation fail, or work again.
void FailKeyboardDevice(bool fail);
/// Makes the mouse device's creation fail, or work again.
void FailMouseDevice(bool fail);
/// Makes the wheel's granularity fail (a mouse without a wheel), or work again.
void FailWheelGranularity(bool fail);
/// Input systems made and not yet released.
int32_t LiveInputSystems();
/// Input devices made and not yet released.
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
/// Whether windows can show memory of the display's own without copying it
/// first (as an X server's shared memory): a surface shown whole in a window
/// then moves into it. Offered by default; refused, every showing is a copy.
void SetSharedPixels(bool offered);
/// Blocks of that memory handed out and not yet given back.
int32_t LiveSharedBlocks();
/// Takes the display away: every surface but the system-memory ones is lost
/// until it is restored.
void TakeSurfacesAway();

/// Pixels as shown: width x height in a format, rows of width x bytes per
/// pixel without padding, the top row first.
struct Picture {
    int32_t width = 0;                         ///< in pixels
    int32_t height = 0;                        ///< in pixels
    platform::PixelFormat format{0, 0, 0, 0};  ///< its bits a pixel and channel masks
    std::vector<uint8_t> pixels;               ///< the rows, top first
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
/// The full screen as it stands now.
struct FullScreenView {
    platform::WindowHandle window;  ///< 0: no full screen
    int32_t width;                  ///< the size the program asked for
    int32_t height;                 ///< \copydoc width
    Picture picture;                ///< the last one flipped to it, not scaled
    int32_t presents;               ///< flips shown since the reset
};
/// The full screen and what was last flipped to it.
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
/// Makes the audio output (so every device's creation) fail from now on, or
/// work again.
void FailAudioOutput(bool fail);
/// Makes the creation of sound buffers fail, or work again.
void FailSoundBuffers(bool fail);
/// Makes the duplication of sound buffers (extra voices) fail, or work again.
void FailDuplicates(bool fail);
/// Audio devices made and not yet released.
int32_t LiveAudioDevices();
/// Sound buffers made and not yet released.
int32_t LiveSoundBuffers();
/// Whether the audio output is open.
bool AudioOutputOpen();

}  // namespace headless
