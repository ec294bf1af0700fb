// sdl_pads: game pads through SDL's game controller API.
//
// SDL's controller database gives every known pad the same layout of named
// buttons and axes, whatever its make; each pad plugged in is opened (those
// present at start-up are announced the same way) and its buttons and
// triggers go to the common pad code under SDL's instance id, which keeps
// apart two pads of the same kind. Pad events are taken in the background
// too, so that a button let go there is not read as held when the focus comes
// back. Depends on: SDL2, input.h, sdl_backend.h.
#include <SDL.h>

#include <algorithm>  // std::erase_if
#include <vector>

#include "platform/input/input.h"  // the pad Feed functions
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

namespace {

std::vector<SDL_GameController*> controllers;

// SDL's buttons that the common code knows, in its order.
bool PadButtonOf(uint8_t sdlButton, PadButton* button) {
    static constexpr PadButton kButtons[] = {
        PadButton::A,
        PadButton::B,
        PadButton::X,
        PadButton::Y,
        PadButton::Back,
        PadButton::Guide,
        PadButton::Start,
        PadButton::LeftStick,
        PadButton::RightStick,
        PadButton::LeftShoulder,
        PadButton::RightShoulder,
        PadButton::DpadUp,
        PadButton::DpadDown,
        PadButton::DpadLeft,
        PadButton::DpadRight,
    };
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    if (sdlButton >= std::size(kButtons)) return false;  // paddles, touch pad
    *button = kButtons[sdlButton];
    return true;
}

void Plugged(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // A pad present at start-up may be announced twice.
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end()) {
        SDL_GameControllerClose(controller);  // the second open took a reference
        return;
    }
    controllers.push_back(controller);
}

void Unplugged(SDL_JoystickID id) {
    FeedPadRemoved(id);
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    if (controller == nullptr) return;
    std::erase(controllers, controller);
    SDL_GameControllerClose(controller);
}

}  // namespace

void StartPads() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Without it the game is played with the keyboard and mouse alone.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void UpdateOpenPads() {
    if (!controllers.empty()) SDL_GameControllerUpdate();
}

bool TranslatePadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Plugged(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Unplugged(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (PadButtonOf(event.cbutton.button, &button)) {
                FeedPadButton(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                FeedPadTrigger(event.caxis.which, PadTrigger::Left, event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                FeedPadTrigger(event.caxis.which, PadTrigger::Right, event.caxis.value);
            }
            break;
        default:
            break;
    }
    // Pads post no messages: the keyboard device reads them.
    return false;
}

}  // namespace platform::sdl
