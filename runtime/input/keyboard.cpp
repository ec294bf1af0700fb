// keyboard: the shared input library and the keyboard, read once a frame as
// a snapshot of 256 keys by scan code.
//
// The device binds to the screen window at the first read after it was opened
// or lost, not at opening: the game opens its screen after the keyboard.
// Depends on: screen (its window), platform/input/input.h.
#include "platform/input/input.h"          // the input system and the keyboard device
#include "runtime/input/input.h"           // what this file implements
#include "runtime/input/input_internal.h"  // UseInputLibrary
#include "runtime/screen/screen.h"         // ScreenWindow

namespace {

struct InputLibrary {
    platform::InputSystem* system;
    int32_t users;
};

// 0: not open; 1: open, to be bound and acquired at the next read; 2: acquired
// and the last read succeeded.
enum KeyboardStage : int32_t { NotOpen = 0, Open = 1, Read = 2 };

struct Keyboard {
    bool started;  // holds a use of the input library
    platform::InputDevice* device;
    int32_t stage;
    uint8_t keys[256];  // bit 7: down, as of the last successful read
};

// Non-exclusive, foreground, and the system keys stay the desktop's.
constexpr uint32_t kKeyboardLevel =
    platform::DISCL_NONEXCLUSIVE | platform::DISCL_FOREGROUND | platform::DISCL_NOWINKEY;

InputLibrary library{};
Keyboard keyboard{};

}  // namespace

void* LoadInputLibrary() {
    if (!library.system) library.system = platform::CreateInputSystem();
    ++library.users;
    return library.system;
}

void UnloadInputLibrary() {
    if (library.users > 0) --library.users;
    if (library.system && library.users == 0) {
        platform::ReleaseInputSystem(library.system);
        library.system = nullptr;
    }
}

platform::InputSystem* UseInputLibrary(bool& holding) {
    if (!holding) {
        holding = true;
        return static_cast<platform::InputSystem*>(LoadInputLibrary());
    }
    if (!library.system) library.system = platform::CreateInputSystem();
    return library.system;
}

int32_t OpenKeyboard() {
    platform::InputSystem* system = UseInputLibrary(keyboard.started);
    if (!system) return 0;
    if (keyboard.stage != NotOpen) return 1;
    // The device always gives its 256 bytes by scan code: there is no data
    // format to describe to it.
    keyboard.device = platform::CreateInputDevice(system, platform::InputDeviceKind::Keyboard);
    if (!keyboard.device) return 0;
    keyboard.stage = Open;
    return 1;
}

int32_t ReadKeyboard() {
    if (keyboard.stage == NotOpen) return 0;
    if (keyboard.stage == Open) {
        // Failures here show in the read below.
        platform::SetInputCooperativeLevel(keyboard.device, ScreenWindow(), kKeyboardLevel);
        platform::Acquire(keyboard.device);
        keyboard.stage = Read;
    }
    if (platform::GetKeyboardState(keyboard.device, keyboard.keys) != platform::DI_OK) {
        keyboard.stage = Open;
        return 0;
    }
    return 1;
}

int32_t IsKeyDown(int32_t key) {
    if (keyboard.stage != Read) return 0;
    if (key == AnyKey) {
        // Code 255 names no key: it is left out.
        for (int32_t code = 0; code < 255; ++code)
            if (keyboard.keys[code] & 0x80) return 1;
        return 0;
    }
    if (key < 0 || key > 255) return 0;
    return keyboard.keys[key] & 0x80;
}

static_assert(PadButtonCount == platform::kPadButtonCount);

int32_t SetPadKeys(const int32_t* keys, int32_t count) {
    if (count < 0 || count > PadButtonCount || (count > 0 && !keys)) return 0;
    uint8_t table[PadButtonCount] = {};
    for (int32_t button = 0; button < count; ++button) {
        if (keys[button] < 0 || keys[button] > 255) return 0;
        table[button] = static_cast<uint8_t>(keys[button]);
    }
    platform::SetPadKeys(table);
    return 1;
}

void CloseKeyboard() {
    if (!keyboard.started) return;
    if (keyboard.device) {
        platform::Unacquire(keyboard.device);
        platform::ReleaseInputDevice(keyboard.device);
    }
    UnloadInputLibrary();
    // Closed means not open: a later OpenKeyboard makes a device again.
    keyboard = Keyboard{};
}
