// pad_driver: the game in a window, with a virtual game pad that a check
// plugs in, presses and unplugs through this program's standard input, one
// command a line:
//   plug                 a pad with the standard buttons and axes
//   unplug
//   press BUTTON         BUTTON by SDL's name: a, b, x, y, back, start, ...
//   release BUTTON
//   trigger TRAVEL       the right trigger, 0 to 32767
// Each command done is echoed on standard output. The pad is SDL's own virtual
// joystick, so the game meets it exactly as a real one: a device plugged in,
// known to the controller database, sending its events. Depends on: SDL2, the
// game and the SDL backend.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "game/flow.h"
#include "runtime/core/lifecycle.h"

namespace {

SDL_Joystick* pad = nullptr;
int padIndex = -1;

// A button pressed before the game opened the pad would not reach it: the
// plug is done once the game has it.
bool GameTookThePad() {
    SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    for (int wait = 0; wait < 500; ++wait) {
        if (SDL_GameControllerFromInstanceID(id) != nullptr) return true;
        SDL_Delay(10);
    }
    return false;
}

bool Run(const std::string& command, const std::string& argument) {
    if (command == "plug" && pad == nullptr) {
        padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                             SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        pad = padIndex < 0 ? nullptr : SDL_JoystickOpen(padIndex);
        return pad != nullptr && GameTookThePad();
    }
    if (command == "unplug" && pad != nullptr) {
        SDL_JoystickClose(pad);
        pad = nullptr;
        return SDL_JoystickDetachVirtual(padIndex) == 0;
    }
    if ((command == "press" || command == "release") && pad != nullptr) {
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(argument.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
        return SDL_JoystickSetVirtualButton(pad, button, command == "press") == 0;
    }
    if (command == "trigger" && pad != nullptr) {
        return SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                          static_cast<Sint16>(std::stoi(argument))) == 0;
    }
    return false;
}

void ReadCommands() {
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\n")] = 0;
        std::string text = line;
        size_t space = text.find(' ');
        std::string command = text.substr(0, space);
        std::string argument = space == std::string::npos ? "" : text.substr(space + 1);
        bool done = Run(command, argument);
        std::printf("%s %s\n", done ? "done" : "failed", line);
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    // The joystick subsystem first: the virtual pad is made before the game
    // starts its video, and SDL keeps count of the starts.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "pad_driver: no joysticks: %s\n", SDL_GetError());
        return 1;
    }
    std::thread(ReadCommands).detach();
    StartProgram();
    GameMain(DisplayChoice::Windowed);
    ExitProgram();
}
