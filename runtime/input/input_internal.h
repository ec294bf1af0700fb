// input_internal: what the keyboard and mouse files share, and what the screen
// library may do to the mouse.
//
// Depends on: platform/input/input.h.
#pragma once

#include "platform/input/input.h"  // InputSystem

// Takes one use of the input library for a device library that holds none yet
// (`holding` becomes true); one that holds its use already only tries again to
// make the input system. So each device library owes exactly one use, however
// often it is opened, and gives it back when it ends. Null without a system.
platform::InputSystem* UseInputLibrary(bool& holding);

// Gives up the mouse device, if there is one, until the next read takes it
// again (a full screen that loses the focus).
void UnacquireMouse();
