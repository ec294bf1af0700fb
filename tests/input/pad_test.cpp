// Game pads through the keyboard: each button reads as the key it stands for,
// pads and the keyboard hold keys together, the triggers' two thresholds,
// unplugging, and the focus.
#include <vector>

#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "runtime/input/input.h"
#include "tests/input/input_fixture.h"

namespace {

using platform::PadButton;
using platform::PadTrigger;

// A program's table, as a game would set it.
constexpr int32_t kPadKeys[PadButtonCount] = {
    KeySpace, KeyRightControl, KeyLeftControl, 0, KeyEscape, 0, KeyReturn, 0, 0, 0, 0, 0, 0, 0, 0,
    0,        KeySpace,
};

class PadTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_EQ(SetPadKeys(kPadKeys, PadButtonCount), 1);
    }
};

// The keys the game reads, in one list.
constexpr int32_t kGameKeys[] = {KeyEscape,       KeyReturn, KeyLeftControl,
                                 KeyRightControl, KeySpace,  KeyRightShift};

// Which of the game's keys the last read saw down, as their codes.
std::vector<int32_t> KeysDown() {
    std::vector<int32_t> down;
    for (int32_t key : kGameKeys) {
        if (IsKeyDown(key) == 128) down.push_back(key);
    }
    return down;
}

TEST_F(PadTest, EachButtonReadsAsItsKey) {
    OpenWindowed();
    struct Case {
        PadButton button;
        std::vector<int32_t> keys;
    };
    const Case cases[] = {
        {PadButton::A, {KeySpace}},
        {PadButton::RightTrigger, {KeySpace}},
        {PadButton::X, {KeyLeftControl}},
        {PadButton::B, {KeyRightControl}},
        {PadButton::Start, {KeyReturn}},
        {PadButton::Back, {KeyEscape}},
        {PadButton::Y, {}},
        {PadButton::Guide, {}},
        {PadButton::LeftTrigger, {}},
        {PadButton::LeftShoulder, {}},
        {PadButton::DpadUp, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        headless::PressPadButton(0, c.button);
        ASSERT_EQ(ReadKeyboard(), 1);
        EXPECT_EQ(KeysDown(), c.keys);
        EXPECT_EQ(IsKeyDown(AnyKey), c.keys.empty() ? 0 : 1);
        headless::ReleasePadButton(0, c.button);
        ASSERT_EQ(ReadKeyboard(), 1);
        EXPECT_EQ(KeysDown(), std::vector<int32_t>{});
    }
    // Numbers outside the table are no button.
    headless::PressPadButton(0, static_cast<PadButton>(-1));
    headless::PressPadButton(0, static_cast<PadButton>(99));
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
}

TEST_F(PadTest, AKeyStaysDownWhileAnythingHoldsIt) {
    OpenWindowed();
    // The keyboard, two buttons of one pad and a second pad all hold Space.
    headless::PressKey(KeySpace);
    headless::PressPadButton(1, PadButton::A);
    headless::PressPadButton(1, PadButton::RightTrigger);
    headless::PressPadButton(2, PadButton::A);
    headless::PressPadButton(2, PadButton::X);
    headless::ReleaseKey(KeySpace);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(KeysDown(), (std::vector<int32_t>{KeyLeftControl, KeySpace}));

    headless::ReleasePadButton(1, PadButton::A);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeySpace), 128);
    // Unplugged, a pad lets go of everything it held, and only that.
    headless::UnplugPad(2);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(KeysDown(), std::vector<int32_t>{KeySpace});
    headless::UnplugPad(1);
    headless::UnplugPad(7);  // never seen
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);

    // The keyboard's own key is not let go by a pad.
    headless::PressKey(KeyReturn);
    headless::PressPadButton(3, PadButton::Start);
    headless::UnplugPad(3);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(KeysDown(), std::vector<int32_t>{KeyReturn});
}

TEST_F(PadTest, ATriggerHoldsFromHalfWayUntilBelowAQuarter) {
    OpenWindowed();
    const int32_t full = platform::kPadTriggerFull;
    struct Step {
        int32_t travel;
        bool thrust;
    };
    const Step steps[] = {
        {full / 4, false},     {full / 2 - 1, false}, {full / 2, true},
        {full, true},          {full / 4, true},      {full / 2 - 1, true},
        {full / 4 - 1, false}, {full / 2 - 1, false}, {0, false},
    };
    for (const Step& step : steps) {
        headless::PullPadTrigger(0, PadTrigger::Right, step.travel);
        ASSERT_EQ(ReadKeyboard(), 1);
        EXPECT_EQ(IsKeyDown(KeySpace) == 128, step.thrust) << step.travel;
    }
    // The left trigger stands for nothing.
    headless::PullPadTrigger(0, PadTrigger::Left, full);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
}

TEST_F(PadTest, ATapBetweenTwoReadsReadsDownOnce) {
    OpenWindowed();
    ASSERT_EQ(ReadKeyboard(), 1);
    headless::PressPadButton(0, PadButton::Start);
    headless::ReleasePadButton(0, PadButton::Start);
    headless::PullPadTrigger(1, PadTrigger::Right, platform::kPadTriggerFull);
    headless::PullPadTrigger(1, PadTrigger::Right, 0);
    headless::PressPadButton(2, PadButton::Y);  // stands for no key
    headless::ReleasePadButton(2, PadButton::Y);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(KeysDown(), (std::vector<int32_t>{KeyReturn, KeySpace}));
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
}

TEST_F(PadTest, InTheBackgroundThePadReadsNothingAsTheKeyboard) {
    OpenWindowed();
    headless::PressPadButton(0, PadButton::Start);
    LoseFocus();
    EXPECT_EQ(ReadKeyboard(), 0);
    EXPECT_EQ(IsKeyDown(KeyReturn), 0);
    GiveFocusBack();
    EXPECT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeyReturn), 128);
}

TEST_F(PadTest, TheProgramChoosesTheKeys) {
    OpenWindowed();
    auto keysOfA = [] {
        headless::PressPadButton(0, PadButton::A);
        EXPECT_EQ(ReadKeyboard(), 1);
        std::vector<int32_t> down;
        for (int32_t key = 0; key < 256; ++key) {
            if (IsKeyDown(key)) down.push_back(key);
        }
        headless::ReleasePadButton(0, PadButton::A);
        return down;
    };
    // A shorter table: the buttons after it stand for no key.
    const int32_t arrows[] = {KeyUp};
    ASSERT_EQ(SetPadKeys(arrows, 1), 1);
    EXPECT_EQ(keysOfA(), std::vector<int32_t>{KeyUp});
    headless::PressPadButton(0, PadButton::RightTrigger);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
    headless::ReleasePadButton(0, PadButton::RightTrigger);

    // Refused tables leave the last one in place.
    const int32_t badKey[] = {KeyDown, 256};
    const int32_t negativeKey[] = {-1};
    EXPECT_EQ(SetPadKeys(badKey, 2), 0);
    EXPECT_EQ(SetPadKeys(negativeKey, 1), 0);
    EXPECT_EQ(SetPadKeys(kPadKeys, PadButtonCount + 1), 0);
    EXPECT_EQ(SetPadKeys(kPadKeys, -1), 0);
    EXPECT_EQ(SetPadKeys(nullptr, 1), 0);
    EXPECT_EQ(keysOfA(), std::vector<int32_t>{KeyUp});

    // An empty table: no button stands for a key, as before any table.
    ASSERT_EQ(SetPadKeys(nullptr, 0), 1);
    EXPECT_EQ(keysOfA(), std::vector<int32_t>{});
}

}  // namespace
