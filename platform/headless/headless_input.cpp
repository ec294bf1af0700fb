// input, headless: the test plays the keyboard, the mouse and game pads.
//
// The controls feed the common input code exactly as a backend's event pump
// would, and switch its failures on and off. Depends on: input.h (the Feed
// functions), input_system.h (failures, counts, resetting), headless.h.
#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace {

platform::InputFailures failures;

}  // namespace

namespace headless {

void ResetInput() {
    platform::ResetInputSystem();
    failures = platform::InputFailures{};
}

void PressKey(int32_t scanCode) {
    platform::FeedKey(scanCode, true);
}

void ReleaseKey(int32_t scanCode) {
    platform::FeedKey(scanCode, false);
}

void MoveMouse(int32_t dx, int32_t dy) {
    platform::FeedMouseMotion(dx, dy);
}

void TurnWheel(int32_t units) {
    platform::FeedMouseWheel(units);
}

void PressMouseButton(int32_t button) {
    platform::FeedMouseButton(button, true);
}

void ReleaseMouseButton(int32_t button) {
    platform::FeedMouseButton(button, false);
}

void PressPadButton(int32_t pad, platform::PadButton button) {
    platform::FeedPadButton(pad, button, true);
}

void ReleasePadButton(int32_t pad, platform::PadButton button) {
    platform::FeedPadButton(pad, button, false);
}

void PullPadTrigger(int32_t pad, platform::PadTrigger trigger, int32_t travel) {
    platform::FeedPadTrigger(pad, trigger, travel);
}

void UnplugPad(int32_t pad) {
    platform::FeedPadRemoved(pad);
}

void FailInputSystem(bool fail) {
    failures.system = fail;
    platform::SetInputFailures(failures);
}

void FailKeyboardDevice(bool fail) {
    failures.keyboard = fail;
    platform::SetInputFailures(failures);
}

void FailMouseDevice(bool fail) {
    failures.mouse = fail;
    platform::SetInputFailures(failures);
}

void FailWheelGranularity(bool fail) {
    failures.wheelGranularity = fail;
    platform::SetInputFailures(failures);
}

int32_t LiveInputSystems() {
    return platform::LiveInputSystems();
}

int32_t LiveInputDevices() {
    return platform::LiveInputDevices();
}

}  // namespace headless
