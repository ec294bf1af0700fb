// display_system: what the common display code offers its backends.
//
// The runtime never includes this: it sees display.h only. A backend uses it
// to report that the display was taken away (every surface that lives in the
// display's memory is then lost) and, for tests, to start afresh.
// Depends on: nothing.
#pragma once

namespace platform {

// The display was taken away: every surface of every device except the
// system-memory ones is lost until restored.
void LoseAllSurfaces();

// Releases every display device still alive with all its surfaces, clippers
// and device contexts, as if the program had released them. For tests.
void ReleaseAllDisplayDevices();

}  // namespace platform
