/// \file
/// input: the keyboard and the mouse.
///
/// The keyboard is a polled snapshot of 256 keys by scan code, read once a
/// frame; the mouse turns buffered device events into a per-frame state: a
/// position kept inside the screen, the motion since the last read, the wheel
/// and three buttons. Both bind to the screen window. Depends on: screen (its
/// window, size, placement and focus), core (heaps), platform/input/input.h.
#pragma once

#include <cstdint>

/// \name Key codes
/// Keys are named by their keyboard scan codes (the set-1 codes of a PC
/// keyboard; extended keys such as the arrows and right Control have bit 7
/// set). Any code from 1 to 255 can be given to IsKeyDown; these are the ones
/// named here.
///@{
constexpr int32_t KeyEscape = 0x01;  ///< a key's scan code
constexpr int32_t KeyReturn = 0x1C;
constexpr int32_t KeyLeftControl = 0x1D;
constexpr int32_t KeyRightShift = 0x36;
constexpr int32_t KeySpace = 0x39;
constexpr int32_t KeyRightControl = 0x9D;
constexpr int32_t KeyTab = 0x0F;
constexpr int32_t KeyLeftShift = 0x2A;
constexpr int32_t KeyLeftAlt = 0x38;
constexpr int32_t KeyUp = 0xC8;
constexpr int32_t KeyLeft = 0xCB;
constexpr int32_t KeyRight = 0xCD;
constexpr int32_t KeyDown = 0xD0;
///@}
/// For IsKeyDown: whether any key at all is down.
constexpr int32_t AnyKey = -1;

/// \name Pad buttons
/// Game pads' buttons by number, for the table of SetPadKeys: the face buttons
/// by their place (A the lower, B the right, X the left, Y the upper), Back,
/// Guide and Start, the sticks pressed in, the shoulders, the pad's cross, and
/// the triggers (held from half way down until back below a quarter).
///@{
constexpr int32_t PadA = 0;  ///< a pad button's number
constexpr int32_t PadB = 1;
constexpr int32_t PadX = 2;
constexpr int32_t PadY = 3;
constexpr int32_t PadBack = 4;
constexpr int32_t PadGuide = 5;
constexpr int32_t PadStart = 6;
constexpr int32_t PadLeftStick = 7;
constexpr int32_t PadRightStick = 8;
constexpr int32_t PadLeftShoulder = 9;
constexpr int32_t PadRightShoulder = 10;
constexpr int32_t PadUp = 11;
constexpr int32_t PadDown = 12;
constexpr int32_t PadLeft = 13;
constexpr int32_t PadRight = 14;
constexpr int32_t PadLeftTrigger = 15;
constexpr int32_t PadRightTrigger = 16;
///@}
/// How many pad buttons there are: the length of a full SetPadKeys table.
constexpr int32_t PadButtonCount = 17;

/// Takes a use of the input system that the keyboard and the mouse share,
/// making it on the first use. Returns the system, or null when there is none
/// (the use is counted all the same). OpenKeyboard and OpenMouse call it.
void* LoadInputLibrary();
/// Gives a use back; the system is released with its last use.
void UnloadInputLibrary();

/// Opens the keyboard; a second call only checks that it is open. The screen
/// library opens it already at InitScreenLibrary. 1 when it is open, 0 when
/// there is no input system or no keyboard device.
int32_t OpenKeyboard();
/// Takes the keyboard's state once a frame: the first read binds the device to
/// the screen's window. A key pressed and let go since the last read reads
/// down. 1 when read; 0 when the keyboard is not open or cannot be read now
/// (the screen lost the focus): every key then reads up.
int32_t ReadKeyboard();
/// 128 while the key (1 to 255) was down at the last read, else 0; for AnyKey
/// 1 when any key was down, else 0. 0 before a read and for other numbers.
int32_t IsKeyDown(int32_t key);
/// Closes the keyboard and gives its use of the input system back; nothing
/// when it is not open. A later OpenKeyboard opens it again.
void CloseKeyboard();

/// Game pads drive the program through the keyboard: while any pad holds a
/// button, the key the program chose for it reads down, as if the keyboard
/// held it. keys[b] is the key of button b (0: none) for the first `count`
/// buttons; the others stand for no key, as every button does until a program
/// calls this. 1 when the table is taken; 0, with the table unchanged, for a
/// count outside 0 to PadButtonCount or a key outside 0 to 255.
int32_t SetPadKeys(const int32_t* keys, int32_t count);

/// Opens the mouse; a second call only checks that it is open. 1 when it is
/// open, 0 when there is no input system or no mouse device.
int32_t OpenMouse();
/// Takes the mouse's events since the last read, once a frame: the position
/// moves by them, kept inside the screen, and the motion, the wheel and the
/// buttons are set. While it reads, a windowed screen's window hides the
/// cursor and holds it inside. 1 when read; 0 when the mouse is not open, was
/// given back (SetMouseReleased), the screen lacks the focus or events were
/// lost (the left and right buttons then read up); the motion and wheel are 0.
int32_t ReadMouse();
/// 1 gives the mouse back to the desktop (the cursor shows and moves freely);
/// anything else takes it again at the next read.
void SetMouseReleased(int32_t released);
/// Closes the mouse, frees the cursor and gives its use of the input system
/// back; nothing when it is not open.
void CloseMouse();
/// The position in the screen's pixels, from its top-left corner, as of the
/// last read.
int32_t MousePositionX();
/// \copydoc MousePositionX
int32_t MousePositionY();
/// The motion in pixels at the last read (right and down are positive), even
/// where the position stopped at the screen's edge.
int32_t MouseMotionX();
/// \copydoc MouseMotionX
int32_t MouseMotionY();
/// Whole notches the wheel turned at the last read, away from the user positive.
int32_t MouseWheelSteps();
/// Buttons 1 (left), 2 (right), 3 (middle): 1 while down at the last read,
/// else 0; 0 for other numbers.
int32_t MouseButtonDown(int32_t button);
/// Moves the position that the next read starts from (the cursor itself
/// follows at that read).
void SetMousePosition(int32_t x, int32_t y);
