// The SDL backend's key table and key message lParam: pure tables, no display
// needed.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>  // SDL_GetScancodeName, for the failure messages

#include <set>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "platform/windows/windows.h"

namespace {

using platform::sdl::KeyCode;
using platform::sdl::KeyFromScancode;
using platform::sdl::KeyMessageLParam;

TEST(SdlKeys, KnownKeys) {
    struct Case {
        SDL_Scancode scancode;
        bool numLock;
        KeyCode expected;
    };
    const Case cases[] = {
        // The keys the game and the window library read.
        {SDL_SCANCODE_ESCAPE, true, {0x1B, 0x01, false, 1}},
        {SDL_SCANCODE_RETURN, true, {0x0D, 0x1C, false, 28}},
        {SDL_SCANCODE_LCTRL, true, {0x11, 0x1D, false, 29}},
        {SDL_SCANCODE_RSHIFT, true, {0x10, 0x36, false, 54}},
        {SDL_SCANCODE_SPACE, true, {0x20, 0x39, false, 57}},
        {SDL_SCANCODE_RCTRL, true, {0x11, 0x1D, true, 157}},
        {SDL_SCANCODE_TAB, true, {0x09, 0x0F, false, 0x0F}},
        {SDL_SCANCODE_A, true, {'A', 0x1E, false, 0x1E}},
        {SDL_SCANCODE_LEFT, true, {0x25, 0x4B, true, 0xCB}},
        {SDL_SCANCODE_KP_ENTER, true, {0x0D, 0x1C, true, 0x9C}},
        // Pause and Num Lock swap the extended flag between the two codes.
        {SDL_SCANCODE_PAUSE, true, {0x13, 0x45, false, 0xC5}},
        {SDL_SCANCODE_NUMLOCKCLEAR, true, {0x90, 0x45, true, 0x45}},
        // The keypad follows Num Lock in its messages only.
        {SDL_SCANCODE_KP_7, true, {0x67, 0x47, false, 0x47}},
        {SDL_SCANCODE_KP_7, false, {0x24, 0x47, false, 0x47}},
        {SDL_SCANCODE_KP_PERIOD, false, {0x2E, 0x53, false, 0x53}},
        {SDL_SCANCODE_KP_PLUS, false, {0x6B, 0x4E, false, 0x4E}},
        // Not on a PC keyboard.
        {SDL_SCANCODE_AUDIOPLAY, true, {0, 0, false, 0}},
        {SDL_SCANCODE_UNKNOWN, true, {0, 0, false, 0}},
    };
    for (const Case& c : cases) {
        KeyCode key = KeyFromScancode(c.scancode, c.numLock);
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(key.virtualKey, c.expected.virtualKey);
        EXPECT_EQ(key.scanCode, c.expected.scanCode);
        EXPECT_EQ(key.extended, c.expected.extended);
        EXPECT_EQ(key.inputCode, c.expected.inputCode);
    }
}

// Across the whole table: every PC key has codes, the input code is the scan
// code with the extended flag in bit 7 (but for the Pause / Num Lock pair),
// and no two keys share an input code, so the keyboard device can tell them
// apart.
TEST(SdlKeys, TableIsConsistent) {
    std::set<int> inputCodes;
    int keys = 0;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        auto scancode = static_cast<SDL_Scancode>(s);
        KeyCode key = KeyFromScancode(scancode, true);
        if (key.virtualKey == 0) continue;
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        ++keys;
        EXPECT_NE(key.scanCode, 0);
        if (scancode != SDL_SCANCODE_PAUSE && scancode != SDL_SCANCODE_NUMLOCKCLEAR) {
            EXPECT_EQ(key.inputCode, key.scanCode | (key.extended ? 0x80 : 0));
        }
        // The ISO key beside Return is the backslash key of other layouts.
        if (scancode != SDL_SCANCODE_NONUSHASH) {
            EXPECT_TRUE(inputCodes.insert(key.inputCode).second);
        }
    }
    EXPECT_EQ(keys, 106);  // 104 keys, the ISO extra key, its twin hash key
}

TEST(SdlKeys, MessageLParam) {
    KeyCode a = KeyFromScancode(SDL_SCANCODE_A, true);
    KeyCode rightControl = KeyFromScancode(SDL_SCANCODE_RCTRL, true);
    EXPECT_EQ(KeyMessageLParam(a, true, false, false), 0x001E0001);
    EXPECT_EQ(KeyMessageLParam(a, true, true, false), 0x401E0001);
    // Released: previous state and transition set, and still a positive value.
    EXPECT_EQ(KeyMessageLParam(a, false, false, false), intptr_t{0xC01E0001});
    EXPECT_EQ(KeyMessageLParam(rightControl, true, false, false), 0x011D0001);
    EXPECT_EQ(KeyMessageLParam(a, true, false, true), 0x201E0001);
}

}  // namespace
