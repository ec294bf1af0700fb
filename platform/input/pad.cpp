// pad: game pads as keys, common to every backend.
//
// A pad drives the program through the keyboard device: each of its buttons
// stands for one key, which reads down while the button is held. Which key is
// the program's choice (SetPadKeys); until it makes one no button stands for
// a key. Every pad plugged in counts; one unplugged lets go of all it held. A
// press reads down at the next read of the keyboard even when the button is
// let go before it. Depends on: input.h, input_system.h.
#include <algorithm>  // std::find_if
#include <array>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace platform {

namespace {

constexpr int kButtons = kPadButtonCount;

// The key each button stands for; 0: none.
std::array<uint8_t, kButtons> keyOfButton{};

struct Pad {
    int32_t id;
    uint32_t held;  // one bit for each PadButton
};

std::vector<Pad> pads;

Pad& PadOf(int32_t id) {
    auto at = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
    if (at != pads.end()) return *at;
    return pads.emplace_back(Pad{id, 0});
}

uint32_t Bit(PadButton button) {
    return 1u << static_cast<int>(button);
}

}  // namespace

void FeedPadButton(int32_t pad, PadButton button, bool down) {
    int index = static_cast<int>(button);
    if (index < 0 || index >= kButtons) return;
    Pad& state = PadOf(pad);
    bool wasHeld = (state.held & Bit(button)) != 0;
    state.held = down ? state.held | Bit(button) : state.held & ~Bit(button);
    // A tap between two reads of the keyboard reads down once, as a key's does.
    if (down && !wasHeld && keyOfButton[index] != 0) LatchKeyPress(keyOfButton[index]);
}

void FeedPadTrigger(int32_t pad, PadTrigger trigger, int32_t travel) {
    PadButton button =
        trigger == PadTrigger::Right ? PadButton::RightTrigger : PadButton::LeftTrigger;
    bool held = (PadOf(pad).held & Bit(button)) != 0;
    if (!held && travel >= kPadTriggerFull / 2) FeedPadButton(pad, button, true);
    if (held && travel < kPadTriggerFull / 4) FeedPadButton(pad, button, false);
}

void FeedPadRemoved(int32_t pad) {
    std::erase_if(pads, [pad](const Pad& state) { return state.id == pad; });
}

void AddPadKeys(uint8_t keys[256]) {
    for (const Pad& pad : pads) {
        for (int button = 0; button < kButtons; ++button) {
            if ((pad.held >> button & 1) && keyOfButton[button] != 0) {
                keys[keyOfButton[button]] |= 0x80;
            }
        }
    }
}

void SetPadKeys(const uint8_t keys[kPadButtonCount]) {
    std::copy(keys, keys + kButtons, keyOfButton.begin());
}

void ResetPads() {
    pads.clear();
    keyOfButton.fill(0);
}

}  // namespace platform
