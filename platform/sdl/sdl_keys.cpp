// sdl_keys: the key table of a standard PC keyboard (104 and 105 keys).
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {

namespace {

// One row of kKeys: the SDL scan code it answers to, then the codes KeyFromScancode copies into a
// KeyCode in the same field order.
struct KeyEntry {
    // The search key. KeyFromScancode returns the first row that matches, so each SDL scan code
    // should appear in only one row. Two rows may still share their other codes, as Backslash and
    // the ISO key beside Return do.
    SDL_Scancode scancode;
    // Letters and digits use their uppercase character. No row holds 0, so a 0 from
    // KeyFromScancode always means the key is not in the table.
    uint8_t virtualKey;
    uint8_t scanCode;
    bool extended;
    // For an extended key this is scanCode plus 0x80: Right Ctrl gives 0x1D + 0x80 = 0x9D. A plain
    // key and its extended twin therefore get different input codes.
    uint8_t inputCode;
};

// Short names for the extended column, so each row of kKeys stays on one line.
constexpr bool E = true;   // extended key
constexpr bool N = false;  // not extended

// The typing keys have input code = scan code; extended keys add 0x80 to it.
// Pause and Num Lock are the odd pair: Pause's messages carry 0x45 plain and
// Num Lock's 0x45 extended, while their input codes are the other way round.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, N, 0x01},
    {SDL_SCANCODE_1, '1', 0x02, N, 0x02},
    {SDL_SCANCODE_2, '2', 0x03, N, 0x03},
    {SDL_SCANCODE_3, '3', 0x04, N, 0x04},
    {SDL_SCANCODE_4, '4', 0x05, N, 0x05},
    {SDL_SCANCODE_5, '5', 0x06, N, 0x06},
    {SDL_SCANCODE_6, '6', 0x07, N, 0x07},
    {SDL_SCANCODE_7, '7', 0x08, N, 0x08},
    {SDL_SCANCODE_8, '8', 0x09, N, 0x09},
    {SDL_SCANCODE_9, '9', 0x0A, N, 0x0A},
    {SDL_SCANCODE_0, '0', 0x0B, N, 0x0B},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C, N, 0x0C},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, N, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, N, 0x0E},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, N, 0x0F},
    {SDL_SCANCODE_Q, 'Q', 0x10, N, 0x10},
    {SDL_SCANCODE_W, 'W', 0x11, N, 0x11},
    {SDL_SCANCODE_E, 'E', 0x12, N, 0x12},
    {SDL_SCANCODE_R, 'R', 0x13, N, 0x13},
    {SDL_SCANCODE_T, 'T', 0x14, N, 0x14},
    {SDL_SCANCODE_Y, 'Y', 0x15, N, 0x15},
    {SDL_SCANCODE_U, 'U', 0x16, N, 0x16},
    {SDL_SCANCODE_I, 'I', 0x17, N, 0x17},
    {SDL_SCANCODE_O, 'O', 0x18, N, 0x18},
    {SDL_SCANCODE_P, 'P', 0x19, N, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, N, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, N, 0x1B},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, N, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, N, 0x1D},
    {SDL_SCANCODE_A, 'A', 0x1E, N, 0x1E},
    {SDL_SCANCODE_S, 'S', 0x1F, N, 0x1F},
    {SDL_SCANCODE_D, 'D', 0x20, N, 0x20},
    {SDL_SCANCODE_F, 'F', 0x21, N, 0x21},
    {SDL_SCANCODE_G, 'G', 0x22, N, 0x22},
    {SDL_SCANCODE_H, 'H', 0x23, N, 0x23},
    {SDL_SCANCODE_J, 'J', 0x24, N, 0x24},
    {SDL_SCANCODE_K, 'K', 0x25, N, 0x25},
    {SDL_SCANCODE_L, 'L', 0x26, N, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, N, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, N, 0x28},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, N, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, N, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, N, 0x2B},
    // The ISO keyboard's key beside Return sits where the backslash is.
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0x2B, N, 0x2B},
    {SDL_SCANCODE_Z, 'Z', 0x2C, N, 0x2C},
    {SDL_SCANCODE_X, 'X', 0x2D, N, 0x2D},
    {SDL_SCANCODE_C, 'C', 0x2E, N, 0x2E},
    {SDL_SCANCODE_V, 'V', 0x2F, N, 0x2F},
    {SDL_SCANCODE_B, 'B', 0x30, N, 0x30},
    {SDL_SCANCODE_N, 'N', 0x31, N, 0x31},
    {SDL_SCANCODE_M, 'M', 0x32, N, 0x32},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, N, 0x33},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, N, 0x34},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, N, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, N, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, N, 0x37},
    {SDL_SCANCODE_LALT, 0x12, 0x38, N, 0x38},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, N, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, N, 0x3A},
    {SDL_SCANCODE_F1, 0x70, 0x3B, N, 0x3B},
    {SDL_SCANCODE_F2, 0x71, 0x3C, N, 0x3C},
    {SDL_SCANCODE_F3, 0x72, 0x3D, N, 0x3D},
    {SDL_SCANCODE_F4, 0x73, 0x3E, N, 0x3E},
    {SDL_SCANCODE_F5, 0x74, 0x3F, N, 0x3F},
    {SDL_SCANCODE_F6, 0x75, 0x40, N, 0x40},
    {SDL_SCANCODE_F7, 0x76, 0x41, N, 0x41},
    {SDL_SCANCODE_F8, 0x77, 0x42, N, 0x42},
    {SDL_SCANCODE_F9, 0x78, 0x43, N, 0x43},
    {SDL_SCANCODE_F10, 0x79, 0x44, N, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, E, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, N, 0x46},
    {SDL_SCANCODE_KP_7, 0x67, 0x47, N, 0x47},
    {SDL_SCANCODE_KP_8, 0x68, 0x48, N, 0x48},
    {SDL_SCANCODE_KP_9, 0x69, 0x49, N, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, N, 0x4A},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B, N, 0x4B},
    {SDL_SCANCODE_KP_5, 0x65, 0x4C, N, 0x4C},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D, N, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, N, 0x4E},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F, N, 0x4F},
    {SDL_SCANCODE_KP_2, 0x62, 0x50, N, 0x50},
    {SDL_SCANCODE_KP_3, 0x63, 0x51, N, 0x51},
    {SDL_SCANCODE_KP_0, 0x60, 0x52, N, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53, N, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, N, 0x56},
    {SDL_SCANCODE_F11, 0x7A, 0x57, N, 0x57},
    {SDL_SCANCODE_F12, 0x7B, 0x58, N, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, E, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, E, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, E, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, E, 0xB7},
    {SDL_SCANCODE_RALT, 0x12, 0x38, E, 0xB8},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, N, 0xC5},
    {SDL_SCANCODE_HOME, 0x24, 0x47, E, 0xC7},
    {SDL_SCANCODE_UP, 0x26, 0x48, E, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, E, 0xC9},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, E, 0xCB},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, E, 0xCD},
    {SDL_SCANCODE_END, 0x23, 0x4F, E, 0xCF},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, E, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, E, 0xD1},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, E, 0xD2},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, E, 0xD3},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, E, 0xDB},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, E, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, E, 0xDD},
};

// With Num Lock off the keypad's digits and point act as the navigation keys
// (their plain, not extended, twins).
uint8_t KeypadNavigationKey(SDL_Scancode scancode) {
    // Only the virtual key is swapped. Keypad 7 with Num Lock off gives 0x24, scan code 0x47, not
    // extended, input code 0x47. The real Home key gives 0x24, 0x47, extended, 0xC7. So lParam and
    // the input code still tell the two keys apart.
    switch (scancode) {
        case SDL_SCANCODE_KP_7:
            return 0x24;  // Home
        case SDL_SCANCODE_KP_8:
            return 0x26;  // Up
        case SDL_SCANCODE_KP_9:
            return 0x21;  // Page Up
        case SDL_SCANCODE_KP_4:
            return 0x25;  // Left
        case SDL_SCANCODE_KP_5:
            // Keypad 5 has no navigation twin and becomes Clear.
            return 0x0C;  // Clear
        case SDL_SCANCODE_KP_6:
            return 0x27;  // Right
        case SDL_SCANCODE_KP_1:
            return 0x23;  // End
        case SDL_SCANCODE_KP_2:
            return 0x28;  // Down
        case SDL_SCANCODE_KP_3:
            return 0x22;  // Page Down
        case SDL_SCANCODE_KP_0:
            return 0x2D;  // Insert
        case SDL_SCANCODE_KP_PERIOD:
            return 0x2E;  // Delete
        default:
            // The keypad operators, keypad Enter and every other key keep the virtual key from
            // their table row, because the caller treats 0 as no replacement.
            return 0;
    }
}

}  // namespace

// Scans kKeys row by row on each call. The Num Lock state comes from the caller; FeedBox reads it
// from SDL's KMOD_NUM modifier bit.
KeyCode KeyFromScancode(SDL_Scancode scancode, bool numLock) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.scancode != scancode) continue;
        KeyCode key{entry.virtualKey, entry.scanCode, entry.extended, entry.inputCode};
        // With Num Lock on, or for a key KeypadNavigationKey does not list, the row is returned
        // exactly as stored.
        if (!numLock) {
            uint8_t navigation = KeypadNavigationKey(scancode);
            if (navigation != 0) key.virtualKey = navigation;
        }
        return key;
    }
    // A scan code not in the table, such as F13, gives 0 in all four fields.
    return KeyCode{0, 0, false, 0};
}

// Example, releasing Right Alt with Alt held: 1 | 0x38 << 16 = 0x00380001. The extended flag makes
// 0x01380001, Alt makes 0x21380001, and bits 30 and 31 make 0xE1380001.
intptr_t KeyMessageLParam(const KeyCode& key, bool down, bool repeat, bool altHeld) {
    // Bits 0-15 hold the repeat count, always 1 here, so each auto-repeat is its own message. The
    // 8-bit scan code fills bits 16-23.
    uint32_t value = 1u | (static_cast<uint32_t>(key.scanCode) << 16);
    if (key.extended) value |= 1u << 24;
    if (altHeld) value |= 1u << 29;
    // Bit 30 is set for a release and for an auto-repeat of a key already down. A first press
    // leaves it clear.
    if (!down || repeat) value |= 1u << 30;
    // Only a release sets bit 31; a repeat never does.
    if (!down) value |= 1u << 31;
    // A 32-bit value, as on a PC: the transition bit does not make it negative.
    return static_cast<intptr_t>(value);
}

}  // namespace platform::sdl
