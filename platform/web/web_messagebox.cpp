// message box, in a web page: the page's own box over the game's canvas
// (web_page.js), with the title, the text and a button for each answer of the
// flags' set. The common code decides the buttons and what Return and Escape
// answer; the page shows them in its own type, and the wait for the answer
// hands the page back to the browser. SDL's emscripten driver draws every
// window into the one canvas: a window of its own for the box would take the
// canvas from the game's window, and its end would leave the page deaf to
// keys. Depends on: emscripten (Asyncify), message_box.h, backend.h.
#include <cstdint>
#include <string>  // the labels

#include "platform/backend.h"
#include "platform/windows/message_box.h"  // ButtonsOfFlags

extern "C" int rh_page_ask(const char* title, const char* text, const char* labels,
                           const int32_t* answers, int count, int defaultButton, int escapeAnswer);

namespace platform::backend {

int32_t ShowMessageBox(WindowHandle /*owner*/, const char* text, const char* title,
                       uint32_t flags) {
    BoxButtons buttons = ButtonsOfFlags(flags);
    if (buttons.count == 0) return 0;
    std::string labels;
    int32_t answers[kBoxMaxButtons] = {};
    for (int32_t i = 0; i < buttons.count; ++i) {
        if (i > 0) labels += '\n';
        labels += buttons.buttons[i].label;
        answers[i] = buttons.buttons[i].answer;
    }
    return rh_page_ask(title != nullptr ? title : "", text != nullptr ? text : "", labels.c_str(),
                       answers, buttons.count, buttons.defaultButton, buttons.escapeAnswer);
}

}  // namespace platform::backend
