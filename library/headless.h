/// \file
/// rockhail/headless.h: running a program on the headless backend, for tests.
///
/// A test links Rockhail::Headless (instead of Rockhail::Runtime) and drives
/// the program through the controls of the headless namespace: virtual clocks,
/// scripted keys, mouse and pads, the desktop's size and pixel format, message
/// box answers, and the pixels shown and the samples mixed, read back.
#pragma once

#include "library/runtime.h"             // the runtime itself
#include "platform/headless/headless.h"  // the headless controls
