// sleep, in a web page: the program's one thread is the page's, so a wait
// hands the page back to the browser (Asyncify unwinds the program's stack and
// winds it up again when the wait is over), which meanwhile draws the canvas,
// plays the sound and delivers the input. A wait to a moment of the counter
// (a frame's pacing) ends on the page's animation frame nearest to that
// moment while the page is shown, so that pictures keep step with the
// display; what is left after the last animation frame, and every wait of a
// hidden page (which gets no animation frames), is kept by the browser's
// timer. The counter is the page's clock (performance.now) in nanoseconds.
// Depends on: emscripten (Asyncify), web_page.js, system.h.
#include <emscripten.h>

#include "platform/system/system.h"

// Waits until the page's clock (performance.now) reaches `deadline`
// milliseconds (web_page.js).
extern "C" void rh_page_wait_until(double deadline);

namespace platform {

void Sleep(uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
}

void SleepUntil(uint64_t counter) {
    rh_page_wait_until(static_cast<double>(counter) / 1e6);
}

}  // namespace platform
