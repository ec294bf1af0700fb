// input: the keyboard and the mouse.
//
// The keyboard is a polled snapshot of 256 keys by scan code, read once a
// frame; the mouse turns buffered device events into a per-frame state: a
// position kept inside the screen, the motion since the last read, the wheel
// and three buttons. Both bind to the screen window. Depends on: screen (its
// window, size, placement and focus), core (heaps), platform/input/input.h.
#pragma once

#include <cstdint>

// Key codes are keyboard scan codes.
constexpr int32_t KeyEscape = 0x01;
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
constexpr int32_t AnyKey = -1;

// Game pads' buttons, by number.
constexpr int32_t PadA = 0;  // the lower face button
constexpr int32_t PadB = 1;  // the right one
constexpr int32_t PadX = 2;  // the left one
constexpr int32_t PadY = 3;  // the upper one
constexpr int32_t PadBack = 4;
constexpr int32_t PadGuide = 5;
constexpr int32_t PadStart = 6;
constexpr int32_t PadLeftStick = 7;
constexpr int32_t PadRightStick = 8;
constexpr int32_t PadLeftShoulder = 9;
constexpr int32_t PadRightShoulder = 10;
constexpr int32_t PadUp = 11;  // the pad's cross
constexpr int32_t PadDown = 12;
constexpr int32_t PadLeft = 13;
constexpr int32_t PadRight = 14;
constexpr int32_t PadLeftTrigger = 15;  // pulled half way
constexpr int32_t PadRightTrigger = 16;
constexpr int32_t PadButtonCount = 17;

// The shared input system, counted by use.
void* LoadInputLibrary();
void UnloadInputLibrary();

int32_t OpenKeyboard();
int32_t ReadKeyboard();
// 128 while the key was down at the last read, else 0; for AnyKey 1 or 0.
int32_t IsKeyDown(int32_t key);
void CloseKeyboard();

// Game pads drive the program through the keyboard: while any pad holds a
// button, the key the program chose for it reads down, as if the keyboard
// held it. keys[b] is the key of button b (0: none) for the first `count`
// buttons; the others stand for no key, as every button does until a program
// calls this. 1 when the table is taken; 0, with the table unchanged, for a
// count outside 0 to PadButtonCount or a key outside 0 to 255.
int32_t SetPadKeys(const int32_t* keys, int32_t count);

int32_t OpenMouse();
int32_t ReadMouse();
// 1 gives the mouse back to the desktop; anything else takes it again at the
// next read.
void SetMouseReleased(int32_t released);
void CloseMouse();
int32_t MousePositionX();
int32_t MousePositionY();
int32_t MouseMotionX();
int32_t MouseMotionY();
int32_t MouseWheelSteps();
// Buttons 1 (left), 2 (right), 3 (middle): 1 while down.
int32_t MouseButtonDown(int32_t button);
void SetMousePosition(int32_t x, int32_t y);
