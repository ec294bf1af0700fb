// sdl_keys: the keys of a standard PC keyboard, from SDL scan codes to the
// codes the runtime speaks: virtual-key codes for key messages, PC scan codes
// (with the extended flag) for their lParam, and keyboard input codes for the
// keyboard device. Depends on: SDL2's scan code numbers.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace platform::sdl {

struct KeyCode {
    uint8_t virtualKey;  // 0: not a key of a PC keyboard
    uint8_t scanCode;    // lParam bits 16-23
    bool extended;       // lParam bit 24
    uint8_t inputCode;   // keyboard device code (extended keys have bit 7 set)
};

// The codes of a key. The keypad's digits and point name the navigation keys
// while Num Lock is off, as their key messages do on a PC; their input codes
// stay the same.
KeyCode KeyFromScancode(SDL_Scancode scancode, bool numLock);

// The lParam of a key message: repeat count 1, the scan code, the extended
// flag, Alt held (bit 29), the previous state (bit 30: down before) and the
// transition (bit 31: released).
intptr_t KeyMessageLParam(const KeyCode& key, bool down, bool repeat, bool altHeld);

}  // namespace platform::sdl
