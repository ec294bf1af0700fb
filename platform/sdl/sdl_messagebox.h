// sdl_messagebox: the buttons of a message box, from its flags.
//
// Kept apart from the box itself so that the button sets can be checked
// without a display. Depends on: SDL2's message box records.
#pragma once

#include <SDL_messagebox.h>

#include <cstdint>

namespace platform::sdl {

struct MessageBoxButtons {
    int count;  // 0: the flags name no button set
    SDL_MessageBoxButtonData buttons[3];
    // The answer when the box is closed without a button (the window's close
    // button): what Escape gives, or the only answer there is.
    int32_t closeAnswer;
};

// The low nibble picks the set (0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore;
// 3 Yes, No, Cancel; 4 Yes, No; 5 Retry, Cancel; 6 Cancel, Try Again,
// Continue), left to right. Return picks the default button (the first, or
// the one that bits 8-9 name), Escape picks No or Cancel (OK for a box that
// has only OK).
MessageBoxButtons ButtonsOfFlags(uint32_t flags);

}  // namespace platform::sdl
