// sleep, in a web page: the program's one thread is the page's, so a wait
// hands the page back to the browser (Asyncify unwinds the program's stack and
// winds it up again when the wait is over), which meanwhile draws the canvas,
// plays the sound and delivers the input. A wait to a moment of the counter
// (a frame's pacing) ends on the page's animation frame nearest to that
// moment while the page is shown, so that pictures keep step with the
// display; what is left after the last animation frame, and every wait of a
// hidden page (which gets no animation frames), is kept by the browser's
// timer. The counter is the page's clock (performance.now) in nanoseconds.
// Depends on: emscripten (Asyncify), system.h.
#include <emscripten.h>

#include "platform/system/system.h"

namespace {

// Waits until performance.now() reaches `deadline` (milliseconds). The
// interval of the display's refreshes is learnt from the animation frames
// seen (the median of the last ones), 60 Hz until then.
EM_ASYNC_JS(void, WaitInPage, (double deadline), {
    const frames =
        Module.rhFrames || (Module.rhFrames = {intervals : [], last : 0, interval : 1000 / 60});
    const animationFrame = () =
        > new Promise(resolve = > {
              // A page hidden meanwhile gets no animation frame: the timer ends the wait.
              const timer =
                  setTimeout(() = > resolve(0), Math.max(deadline - performance.now(), 0) + 100);
              requestAnimationFrame(time = > {
                  clearTimeout(timer);
                  resolve(time);
              });
          });
    while (!document.hidden && deadline - performance.now() > frames.interval / 2) {
        const time = await animationFrame();
        if (time == = 0) break;
        const interval = time - frames.last;
        frames.last = time;
        if (interval > 2 && interval < 100) {
            frames.intervals.push(interval);
            if (frames.intervals.length > 15) frames.intervals.shift();
            const sorted = frames.intervals.slice().sort((a, b) = > a - b);
            frames.interval = sorted[sorted.length >> 1];
        }
    }
    const rest = deadline - performance.now();
    if (rest > 0) await new Promise(resolve = > setTimeout(resolve, rest));
});

}  // namespace

namespace platform {

void Sleep(uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
}

void SleepUntil(uint64_t counter) {
    WaitInPage(static_cast<double>(counter) / 1e6);
}

}  // namespace platform
