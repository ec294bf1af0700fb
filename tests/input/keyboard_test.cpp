// The keyboard: its stages, the key codes and the focus.
#include <climits>

#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "runtime/input/input.h"
#include "tests/input/input_fixture.h"

namespace {

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, KeysReadDownOnlyAfterASuccessfulRead) {
    OpenWindowed();
    headless::PressKey(KeySpace);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);

    // A held key is 128 every frame; any key is 1.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(ReadKeyboard(), 1);
        EXPECT_EQ(IsKeyDown(KeySpace), 128);
        EXPECT_EQ(IsKeyDown(AnyKey), 1);
        EXPECT_EQ(IsKeyDown(KeyEscape), 0);
    }
    headless::ReleaseKey(KeySpace);
    headless::PressKey(KeyRightControl);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
    EXPECT_EQ(IsKeyDown(KeyRightControl), 128);
}

TEST_F(KeyboardTest, AKeyTappedBetweenTwoReadsReadsDownOnce) {
    OpenWindowed();
    ASSERT_EQ(ReadKeyboard(), 1);
    headless::PressKey(KeyReturn);
    headless::ReleaseKey(KeyReturn);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeyReturn), 128);
    EXPECT_EQ(IsKeyDown(AnyKey), 1);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeyReturn), 0);

    // Let go and pressed again between reads: still down.
    headless::PressKey(KeySpace);
    ASSERT_EQ(ReadKeyboard(), 1);
    headless::ReleaseKey(KeySpace);
    headless::PressKey(KeySpace);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeySpace), 128);
    headless::ReleaseKey(KeySpace);

    // A tap while another window has the focus is not the game's.
    LoseFocus();
    headless::PressKey(KeyEscape);
    headless::ReleaseKey(KeyEscape);
    GiveFocusBack();
    ReadKeyboard();
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
}

TEST_F(KeyboardTest, KeyCodesAtAndBeyondTheEnds) {
    OpenWindowed();
    headless::PressKey(255);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(255), 128);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);  // 255 is no key of its own

    headless::PressKey(0);
    ASSERT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(AnyKey), 1);
    for (int32_t code : {256, -2, INT32_MAX, INT32_MIN}) EXPECT_EQ(IsKeyDown(code), 0) << code;
}

TEST_F(KeyboardTest, InTheBackgroundReadsFailAndKeysReadUpUntilTheFocusComesBack) {
    OpenWindowed();
    headless::PressKey(KeyReturn);
    ASSERT_EQ(ReadKeyboard(), 1);

    LoseFocus();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(ReadKeyboard(), 0);
        EXPECT_EQ(IsKeyDown(KeyReturn), 0);
        EXPECT_EQ(IsKeyDown(AnyKey), 0);
    }
    GiveFocusBack();
    EXPECT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeyReturn), 128);
}

TEST_F(KeyboardTest, TheKeyboardFollowsTheScreenWindowItWasReadWith) {
    // Read with no screen open, the keyboard is bound to the hidden window,
    // which never has the focus; once lost, the next read binds it anew.
    headless::PressKey(KeyEscape);
    EXPECT_EQ(ReadKeyboard(), 0);
    OpenWindowed();
    EXPECT_EQ(ReadKeyboard(), 1);
    EXPECT_EQ(IsKeyDown(KeyEscape), 128);
}

TEST_F(KeyboardTest, OpeningAgainKeepsTheOneDeviceAndEndingGivesEverythingBack) {
    // The screen library opened it already.
    EXPECT_EQ(headless::LiveInputDevices(), 1);
    EXPECT_NE(OpenKeyboard(), 0);
    EXPECT_NE(OpenKeyboard(), 0);
    EXPECT_EQ(headless::LiveInputDevices(), 1);
    EXPECT_EQ(headless::LiveInputSystems(), 1);
    // The fixture checks that the end of the program releases device and system.
}

// Without the screen library: the keyboard on its own.
class KeyboardAloneTest : public RuntimeTest {
  protected:
    void AfterEnd() override {
        EXPECT_EQ(headless::LiveInputDevices(), 0);
        EXPECT_EQ(headless::LiveInputSystems(), 0);
    }
};

TEST_F(KeyboardAloneTest, FailedOpeningsAreReportedAndTriedAgain) {
    EXPECT_EQ(ReadKeyboard(), 0);  // never opened

    headless::FailInputSystem(true);
    EXPECT_EQ(OpenKeyboard(), 0);
    EXPECT_EQ(LoadInputLibrary(), nullptr);
    UnloadInputLibrary();
    headless::FailInputSystem(false);
    headless::FailKeyboardDevice(true);
    EXPECT_EQ(OpenKeyboard(), 0);
    EXPECT_EQ(headless::LiveInputSystems(), 1);
    EXPECT_EQ(headless::LiveInputDevices(), 0);
    EXPECT_EQ(ReadKeyboard(), 0);

    headless::FailKeyboardDevice(false);
    EXPECT_NE(OpenKeyboard(), 0);
    EXPECT_EQ(headless::LiveInputDevices(), 1);
    // Closing once gives back the one use the keyboard holds, however often
    // it was opened.
    CloseKeyboard();
    EXPECT_EQ(headless::LiveInputDevices(), 0);
    EXPECT_EQ(headless::LiveInputSystems(), 0);
    EXPECT_EQ(ReadKeyboard(), 0);
    EXPECT_EQ(IsKeyDown(AnyKey), 0);
}

TEST_F(KeyboardAloneTest, TheInputSystemLivesWhileItIsUsed) {
    ASSERT_NE(LoadInputLibrary(), nullptr);
    ASSERT_NE(OpenKeyboard(), 0);
    CloseKeyboard();
    EXPECT_EQ(headless::LiveInputSystems(), 1);
    UnloadInputLibrary();
    EXPECT_EQ(headless::LiveInputSystems(), 0);
    UnloadInputLibrary();  // one too many: nothing to give back
    EXPECT_NE(LoadInputLibrary(), nullptr);
    UnloadInputLibrary();
    EXPECT_EQ(headless::LiveInputSystems(), 0);
}

}  // namespace
