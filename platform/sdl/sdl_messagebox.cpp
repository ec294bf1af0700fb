// sdl_messagebox: the modal message box, SDL's own.
#include "platform/sdl/sdl_messagebox.h"

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/windows.h"  // MB_ and ID values

namespace platform::sdl {

namespace {

struct ButtonSet {
    int count;
    int32_t answers[3];
    const char* texts[3];
    int escape;  // index of the button that Escape picks, -1: none
};

constexpr ButtonSet kButtonSets[] = {
    {1, {IDOK}, {"OK"}, 0},
    {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}, 1},
    {3, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, -1},
    {3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, 2},
    {2, {IDYES, IDNO}, {"Yes", "No"}, 1},
    {2, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, 1},
    {3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"Cancel", "Try Again", "Continue"}, 0},
};

constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;

}  // namespace

MessageBoxButtons ButtonsOfFlags(uint32_t flags) {
    MessageBoxButtons result{};
    uint32_t set = flags & 0xF;
    if (set >= sizeof kButtonSets / sizeof kButtonSets[0]) return result;
    const ButtonSet& buttons = kButtonSets[set];
    int defaultButton = static_cast<int>((flags >> 8) & 0x3);
    if (defaultButton >= buttons.count) defaultButton = 0;
    result.count = buttons.count;
    for (int i = 0; i < buttons.count; ++i) {
        uint32_t keys = 0;
        if (i == defaultButton) keys |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == buttons.escape) keys |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        result.buttons[i] = SDL_MessageBoxButtonData{keys, buttons.answers[i], buttons.texts[i]};
    }
    // Abort, Retry, Ignore has no way out but Abort.
    result.closeAnswer = buttons.escape >= 0 ? buttons.answers[buttons.escape] : IDABORT;
    return result;
}

}  // namespace platform::sdl

namespace platform::backend {

int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* title, uint32_t flags) {
    sdl::MessageBoxButtons buttons = sdl::ButtonsOfFlags(flags);
    if (buttons.count == 0 || !sdl::StartVideo()) return 0;
    uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
    switch (flags & sdl::kIconMask) {
        case sdl::kIconError:
            kind = SDL_MESSAGEBOX_ERROR;
            break;
        case sdl::kIconWarning:
            kind = SDL_MESSAGEBOX_WARNING;
            break;
        case sdl::kIconInformation:
            kind = SDL_MESSAGEBOX_INFORMATION;
            break;
        default:
            break;
    }
    SDL_MessageBoxData box{};
    box.flags = kind | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = sdl::SdlWindowOf(owner);
    box.title = title != nullptr ? title : "Error";  // a box without a title says what it is
    box.message = text != nullptr ? text : "";
    box.numbuttons = buttons.count;
    box.buttons = buttons.buttons;
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return 0;
    return answer >= 0 ? answer : buttons.closeAnswer;
}

}  // namespace platform::backend
