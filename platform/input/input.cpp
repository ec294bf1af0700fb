// input: the input system, the keyboard and mouse devices and what feeds
// them; common to every backend.
//
// The keyboard's 256 bytes are one process-wide state that every FeedKey
// updates, as the physical keyboard is one: an acquired keyboard device reads
// it whole, so a key held while the device was not acquired reads down once
// it is. A key pressed while a device is acquired also reads down at that
// device's next read, even when it was let go before it. The keys that game
// pads hold (pad.cpp) are added at each read, and a pad's press is latched
// the same way. Mouse events go only to the
// acquired mouse devices, each into its own buffer. A foreground device
// notices that its window lost the foreground at its next read or feed, and is
// unacquired then. Depends on: windows.h (the foreground window), backend.h
// (pumping the outside events before a read), system.h (the tick count for
// event times), input_system.h.
#include "platform/input/input.h"

#include <algorithm>  // std::find, std::min
#include <cstring>    // std::memcpy
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/input/input_system.h"
#include "platform/system/system.h"
#include "platform/windows/windows.h"

namespace platform {

struct InputSystem {
    // Nothing of its own: the devices and the keyboard state are the
    // process's. It exists so that its creation can fail and be released.
    int32_t unused = 0;
};

struct InputDevice {
    InputDeviceKind kind;
    WindowHandle window = 0;
    // A device whose level was never set works like a background one.
    uint32_t flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool acquired = false;
    bool lost = false;  // unacquired by a foreground loss, not yet reported
    uint32_t bufferSize = 0;
    std::deque<MouseEvent> events;
    bool overflow = false;
    // Keyboard: keys that went down while acquired since the last read. A
    // read shows them down once, so a tap between two reads is not lost.
    uint8_t pressed[256] = {};
};

namespace {

struct InputState {
    std::vector<InputDevice*> devices;  // in creation order
    int32_t systems = 0;
    uint8_t keys[256] = {};
    uint32_t sequence = 0;
    InputFailures failures;
};

InputState input;

bool IsDevice(const InputDevice* device) {
    return device &&
           std::find(input.devices.begin(), input.devices.end(), device) != input.devices.end();
}

// A foreground device whose window is no longer the foreground window stops
// being acquired; its next read says so once.
void CheckForeground(InputDevice* device) {
    if (!device->acquired || !(device->flags & DISCL_FOREGROUND)) return;
    if (GetForegroundWindow() == device->window) return;
    device->acquired = false;
    device->lost = true;
}

// What a read answers when the device cannot deliver: DI_OK when it can.
InputResult ReadableState(InputDevice* device) {
    CheckForeground(device);
    if (device->lost) {
        device->lost = false;
        return DIERR_INPUTLOST;
    }
    return device->acquired ? DI_OK : DIERR_NOTACQUIRED;
}

// One outside action gives events of one sequence number to every acquired
// mouse; an event that finds the buffer full is lost and marks the overflow.
struct MouseAction {
    MouseEvent events[2];
    int32_t count = 0;
    void Add(uint32_t offset, uint32_t data) { events[count++] = MouseEvent{offset, data, 0, 0}; }
};

void FeedMice(MouseAction& action) {
    if (action.count == 0) return;
    uint32_t time = TickCount();
    uint32_t sequence = ++input.sequence;
    for (InputDevice* device : input.devices) {
        if (device->kind != InputDeviceKind::Mouse) continue;
        CheckForeground(device);
        if (!device->acquired) continue;
        for (int32_t i = 0; i < action.count; ++i) {
            if (device->events.size() >= device->bufferSize) {
                device->overflow = true;
                continue;
            }
            MouseEvent event = action.events[i];
            event.timeStamp = time;
            event.sequence = sequence;
            device->events.push_back(event);
        }
    }
}

}  // namespace

InputSystem* CreateInputSystem() {
    if (input.failures.system) return nullptr;
    ++input.systems;
    return new InputSystem;
}

void ReleaseInputSystem(InputSystem* system) {
    if (!system) return;
    --input.systems;
    delete system;
}

InputDevice* CreateInputDevice(InputSystem* system, InputDeviceKind kind) {
    if (!system) return nullptr;
    if (kind == InputDeviceKind::Keyboard && input.failures.keyboard) return nullptr;
    if (kind == InputDeviceKind::Mouse && input.failures.mouse) return nullptr;
    auto* device = new InputDevice{};
    device->kind = kind;
    input.devices.push_back(device);
    return device;
}

void ReleaseInputDevice(InputDevice* device) {
    auto at = std::find(input.devices.begin(), input.devices.end(), device);
    if (at == input.devices.end()) return;
    input.devices.erase(at);
    delete device;
}

InputResult SetInputCooperativeLevel(InputDevice* device, WindowHandle window, uint32_t flags) {
    if (!IsDevice(device)) return DIERR_INVALIDPARAM;
    // Exactly one of each pair.
    bool exclusive = flags & DISCL_EXCLUSIVE, nonExclusive = flags & DISCL_NONEXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
    if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
    if (foreground && !IsWindow(window)) return DIERR_INVALIDPARAM;
    device->window = window;
    device->flags = flags;
    return DI_OK;
}

InputResult SetBufferSize(InputDevice* device, uint32_t events) {
    if (!IsDevice(device) || device->kind != InputDeviceKind::Mouse) return DIERR_INVALIDPARAM;
    device->bufferSize = events;
    if (device->events.size() > events) {
        device->events.resize(events);
        device->overflow = true;
    }
    return DI_OK;
}

InputResult GetWheelGranularity(InputDevice* device, uint32_t* units) {
    if (!IsDevice(device) || device->kind != InputDeviceKind::Mouse || !units)
        return DIERR_INVALIDPARAM;
    // A mouse without a wheel has no such axis to ask about.
    if (input.failures.wheelGranularity) return DIERR_INVALIDPARAM;
    *units = kWheelUnitsPerStep;
    return DI_OK;
}

InputResult Acquire(InputDevice* device) {
    if (!IsDevice(device)) return DIERR_INVALIDPARAM;
    if ((device->flags & DISCL_FOREGROUND) && GetForegroundWindow() != device->window)
        return DIERR_OTHERAPPHASPRIO;
    if (device->acquired) return DI_OK;
    device->acquired = true;
    device->lost = false;
    device->events.clear();
    device->overflow = false;
    std::memset(device->pressed, 0, sizeof device->pressed);
    return DI_OK;
}

InputResult Unacquire(InputDevice* device) {
    if (!IsDevice(device)) return DIERR_INVALIDPARAM;
    device->acquired = false;
    device->lost = false;
    return DI_OK;
}

InputResult GetKeyboardState(InputDevice* device, uint8_t state[256]) {
    if (!IsDevice(device) || device->kind != InputDeviceKind::Keyboard || !state)
        return DIERR_INVALIDPARAM;
    backend::PumpEvents(0);
    InputResult result = ReadableState(device);
    if (result != DI_OK) return result;
    for (size_t i = 0; i < sizeof input.keys; ++i) state[i] = input.keys[i] | device->pressed[i];
    std::memset(device->pressed, 0, sizeof device->pressed);
    AddPadKeys(state);
    return DI_OK;
}

InputResult GetMouseData(InputDevice* device, MouseEvent* events, uint32_t* count) {
    if (!IsDevice(device) || device->kind != InputDeviceKind::Mouse || !events || !count)
        return DIERR_INVALIDPARAM;
    backend::PumpEvents(0);
    InputResult result = ReadableState(device);
    if (result != DI_OK) {
        *count = 0;
        return result;
    }
    size_t taken = std::min<size_t>(*count, device->events.size());
    for (size_t i = 0; i < taken; ++i) events[i] = device->events[i];
    device->events.erase(device->events.begin(), device->events.begin() + taken);
    *count = static_cast<uint32_t>(taken);
    result = device->overflow ? DI_BUFFEROVERFLOW : DI_OK;
    device->overflow = false;
    return result;
}

void LatchKeyPress(int32_t scanCode) {
    if (scanCode < 0 || scanCode > 255) return;
    for (InputDevice* device : input.devices) {
        if (device->kind != InputDeviceKind::Keyboard) continue;
        CheckForeground(device);
        if (device->acquired) device->pressed[scanCode] = 0x80;
    }
}

void FeedKey(int32_t scanCode, bool down) {
    if (scanCode < 0 || scanCode > 255) return;
    input.keys[scanCode] = down ? 0x80 : 0;
    if (down) LatchKeyPress(scanCode);
}

void FeedMouseMotion(int32_t dx, int32_t dy) {
    MouseAction action;
    if (dx != 0) action.Add(DIMOFS_X, static_cast<uint32_t>(dx));
    if (dy != 0) action.Add(DIMOFS_Y, static_cast<uint32_t>(dy));
    FeedMice(action);
}

void FeedMouseWheel(int32_t units) {
    MouseAction action;
    if (units != 0) action.Add(DIMOFS_Z, static_cast<uint32_t>(units));
    FeedMice(action);
}

void FeedMouseButton(int32_t button, bool down) {
    if (button < 0 || button > 3) return;
    MouseAction action;
    action.Add(DIMOFS_BUTTON0 + static_cast<uint32_t>(button), down ? 0x80 : 0);
    FeedMice(action);
}

// ---- For backends and tests ----

WindowHandle ExclusiveMouseWindow() {
    for (InputDevice* device : input.devices) {
        if (device->kind != InputDeviceKind::Mouse) continue;
        CheckForeground(device);
        if (device->acquired && (device->flags & DISCL_EXCLUSIVE)) return device->window;
    }
    return 0;
}

void SetInputFailures(const InputFailures& failures) {
    input.failures = failures;
}

int32_t LiveInputSystems() {
    return input.systems;
}

int32_t LiveInputDevices() {
    return static_cast<int32_t>(input.devices.size());
}

void ResetInputSystem() {
    std::memset(input.keys, 0, sizeof input.keys);
    ResetPads();
    input.sequence = 0;
    input.failures = InputFailures{};
    for (InputDevice* device : input.devices) {
        device->acquired = false;
        device->lost = false;
        device->events.clear();
        device->overflow = false;
        std::memset(device->pressed, 0, sizeof device->pressed);
    }
}

}  // namespace platform
