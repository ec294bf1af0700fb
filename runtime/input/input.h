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
constexpr int32_t AnyKey = -1;

// The shared input system, counted by use.
void* LoadInputLibrary();
void UnloadInputLibrary();

int32_t OpenKeyboard();
int32_t ReadKeyboard();
// 128 while the key was down at the last read, else 0; for AnyKey 1 or 0.
int32_t IsKeyDown(int32_t key);
void CloseKeyboard();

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
