// web_page: what the SDL backend needs from the web page beyond SDL's own
// emscripten driver, linked into the page's script (emcc --js-library).
//
// - The page's display is its canvas, at the size the page gave it: SDL
//   reports that as the desktop, so the game's windows and its full screen
//   are made at the canvas's size, and the page's style scales the canvas,
//   crisp, to the browser window.
// - Full screen is the page's: the Fullscreen API around the canvas's frame,
//   the canvas keeping its size (SDL would resize it to the screen's pixels
//   and have every frame drawn that large).
// - The waits of the one thread give the page back to the browser
//   (Asyncify) and keep step with its animation frames.
// - The message box is the page's own: a box over the canvas with a button
//   for each answer. SDL draws every window into the one canvas: a window of
//   its own for the box would take the canvas from the game's.
// - A hidden page counts as a lost focus; pointer-lock refusals are quiet.
// Some of these take the place of emscripten's own library functions of the
// same name (those of Debian's emscripten 3.1.6), which SDL calls. Depends
// on: the page's elements (index.html): #canvas, #stage, and #question with
// #question-title, #question-text and #question-buttons.
mergeInto(LibraryManager.library, {
  // Brings in, at the page's start, what SDL's emscripten audio calls
  // (emscripten's own SDL port adds the same) and the rule below.
  rh_page_start__deps: ['$autoResumeAudioContext', '$dynCall', '$rhFollowVisibility'],
  rh_page_start: function() {},

  // A hidden page (another tab, a minimised browser) pauses the game as a
  // window that lost the focus does; browsers do not always say blur then.
  // SDL hears the window's focus and blur.
  $rhFollowVisibility__postset: 'rhFollowVisibility();',
  $rhFollowVisibility: function() {
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) {
        dispatchEvent(new FocusEvent('blur'));
      } else if (document.hasFocus()) {
        dispatchEvent(new FocusEvent('focus'));
      }
    });
  },

  // SDL's emscripten driver takes its one display's size from here, once.
  emscripten_get_screen_size__sig: 'vii',
  emscripten_get_screen_size: function(width, height) {
    var canvas = Module['canvas'];
    if (!Module.rhDisplay) Module.rhDisplay = {width: canvas.width, height: canvas.height};
    HEAP32[width >> 2] = Module.rhDisplay.width;
    HEAP32[height >> 2] = Module.rhDisplay.height;
  },

  // The size the canvas is shown at. SDL asks it after setting the canvas to
  // 1 x 1, to learn whether the page's style sizes the canvas, and would then
  // give a resizable window the shown size in pixels (drawing the picture that
  // large). The page's style scales the canvas's picture and never sets its
  // pixels: then the answer is the canvas's own size.
  emscripten_get_element_css_size__sig: 'iiii',
  emscripten_get_element_css_size: function(target, width, height) {
    var canvas = Module['canvas'];
    var rect = canvas.getBoundingClientRect();
    var own = canvas.width === 1 && canvas.height === 1;
    HEAPF64[width >> 3] = own ? 1 : rect.width;
    HEAPF64[height >> 3] = own ? 1 : rect.height;
    return 0;
  },

  // SDL asks for full screen here. A browser grants it only in answer to the
  // user (a key or a click not long before); refused, it is asked again at
  // the next key or click. The result is success: SDL keeps the window's
  // full-screen state, and the picture is the same either way.
  emscripten_request_fullscreen_strategy__sig: 'iiii',
  emscripten_request_fullscreen_strategy: function(target, deferUntilInEventHandler, strategy) {
    var stage = document.getElementById('stage') || Module['canvas'];
    // Escape is the game's key, as on the desktop: where the browser can,
    // its full screen keeps Escape for the page (holding Escape leaves it).
    var request = function() {
      if (!stage.requestFullscreen) return Promise.reject();
      return stage.requestFullscreen().then(function() {
        if (navigator.keyboard && navigator.keyboard.lock)
          navigator.keyboard.lock(['Escape']).catch(function() {});
      });
    };
    request().catch(function() {
      var again = function() {
        removeEventListener('keydown', again, true);
        removeEventListener('mousedown', again, true);
        if (!document.fullscreenElement) request().catch(function() {});
      };
      addEventListener('keydown', again, true);
      addEventListener('mousedown', again, true);
    });
    return 0;
  },

  // Waits until the page's clock reaches `deadline` (milliseconds), giving
  // the page back to the browser: on animation frames while the page is
  // shown, up to the one nearest to the deadline, then by the timer. The
  // display's refresh interval is learnt from the animation frames seen (the
  // median of the last ones), 60 Hz until then.
  $rhFrames: {intervals: [], last: 0, interval: 1000 / 60},
  rh_page_wait_until__deps: ['$rhFrames'],
  rh_page_wait_until__sig: 'vd',
  rh_page_wait_until: function(deadline) {
    return Asyncify.handleAsync(async function() {
      var animationFrame = function() {
        return new Promise(function(resolve) {
          // A page hidden meanwhile gets no animation frame: the timer ends the wait.
          var timer = setTimeout(function() { resolve(0); },
                                 Math.max(deadline - performance.now(), 0) + 100);
          requestAnimationFrame(function(time) { clearTimeout(timer); resolve(time); });
        });
      };
      while (!document.hidden && deadline - performance.now() > rhFrames.interval / 2) {
        var time = await animationFrame();
        if (time === 0) break;
        var interval = time - rhFrames.last;
        rhFrames.last = time;
        if (interval > 2 && interval < 100) {
          rhFrames.intervals.push(interval);
          if (rhFrames.intervals.length > 15) rhFrames.intervals.shift();
          var sorted = rhFrames.intervals.slice().sort(function(a, b) { return a - b; });
          rhFrames.interval = sorted[sorted.length >> 1];
        }
      }
      var rest = deadline - performance.now();
      if (rest > 0) await new Promise(function(resolve) { setTimeout(resolve, rest); });
    });
  },

  // SDL locks the pointer to the canvas for a full screen's mouse. A browser
  // grants the lock only in answer to a click, and newer ones say a refusal
  // as a failed promise, which nothing would catch; SDL asks again at the
  // canvas's next click.
  emscripten_request_pointerlock__sig: 'iii',
  emscripten_request_pointerlock: function(target, deferUntilInEventHandler) {
    var canvas = Module['canvas'];
    if (!canvas.requestPointerLock) return -1;  // EMSCRIPTEN_RESULT_NOT_SUPPORTED
    var request = canvas.requestPointerLock();
    if (request && request.catch) request.catch(function() {});
    return 0;
  },

  // The modal message box: shows it and waits, giving the page back to the
  // browser, for its answer. `labels` holds the buttons' labels one a line,
  // `answers` their answers; Return takes the focused button (the default one
  // at first), Escape answers `escapeAnswer` unless it is 0. 0 when the page
  // has no box.
  rh_page_ask__sig: 'iiiiiiii',
  rh_page_ask: function(title, text, labels, answers, count, defaultButton, escapeAnswer) {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resolve) {
        var box = document.getElementById('question');
        if (!box) return resolve(0);
        document.getElementById('question-title').textContent = UTF8ToString(title);
        document.getElementById('question-text').textContent = UTF8ToString(text);
        var row = document.getElementById('question-buttons');
        row.textContent = '';
        var names = UTF8ToString(labels).split('\n');
        var values = [];
        for (var i = 0; i < count; ++i) values.push(HEAP32[(answers >> 2) + i]);
        var buttons = [];
        var finish = function(answer) {
          removeEventListener('keydown', onKey, true);
          box.hidden = true;
          // The program goes on once the key's event is over: windows it
          // opens at once must not hear the key that answered.
          setTimeout(resolve, 0, answer);
        };
        // Return, Space and Escape answer; Tab moves the focus among the
        // buttons as usual. The keys go on to the page's other listeners (the
        // sound starts at the first key); the game's windows are disabled
        // while a box is up.
        var onKey = function(event) {
          if (event.key === 'Enter' || event.key === ' ') {
            var focused = buttons.indexOf(document.activeElement);
            finish(values[focused >= 0 ? focused : defaultButton]);
          } else if (event.key === 'Escape' && escapeAnswer !== 0) {
            finish(escapeAnswer);
          } else {
            return;
          }
          event.preventDefault();
        };
        for (i = 0; i < count; ++i) {
          var button = document.createElement('button');
          button.textContent = names[i];
          button.onclick = finish.bind(null, values[i]);
          row.appendChild(button);
          buttons.push(button);
        }
        addEventListener('keydown', onKey, true);
        box.hidden = false;
        buttons[defaultButton].focus();
      });
    });
  },
});
