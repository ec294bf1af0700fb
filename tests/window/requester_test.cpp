// Message boxes: the answer, the owner, and the windows disabled while a box
// is up.
#include "runtime/core/lifecycle.h"
#include "tests/window/window_fixture.h"

namespace {

using platform::WindowHandle;

class RequesterTest : public WindowTest {
  protected:
    // Order matters here. The window opened last ends up active and in the foreground, which the
    // first test asserts before showing a box. `hidden` and `disabled` are put in their states by
    // hand, so a box must leave both exactly as they were.
    void SetUp() override {
        WindowTest::SetUp();
        hidden = Open(0, WindowInvisible);
        disabled = Open(1);
        platform::EnableWindow(disabled, false);
        plain = Open(2);
        foreground = Open(3);  // shown last: active and in the foreground
        other = headless::CreateOtherProgramWindow("another program");
    }
    // Holds one enabled flag per fixture window, in fixture order; the defaulted == lets a whole
    // snapshot be compared in one expectation.
    struct Enabled {
        bool hidden, disabled, plain, foreground, other;
        bool operator==(const Enabled&) const = default;
    };
    // Snapshot taken before a box, from inside the box hook while the box is up, and after the box
    // returns.
    Enabled EnabledNow() {
        return {platform::IsWindowEnabled(hidden), platform::IsWindowEnabled(disabled),
                platform::IsWindowEnabled(plain), platform::IsWindowEnabled(foreground),
                platform::IsWindowEnabled(other)};
    }

    WindowHandle hidden = 0, disabled = 0, plain = 0, foreground = 0, other = 0;
};

TEST_F(RequesterTest, ABoxDisablesTheProgramsOtherWindowsAndRestoresThemExactly) {
    ASSERT_EQ(platform::GetForegroundWindow(), foreground);
    Enabled before = EnabledNow();
    Enabled during{};
    // The hook runs while the box is showing, so `during` records the state at that moment; the
    // queued answer makes the box return IDNO with no input.
    headless::SetMessageBoxHook([&] { during = EnabledNow(); });
    headless::QueueMessageBoxAnswer(platform::IDNO);

    EXPECT_EQ(ShowMessageBox("Fullscreen / Windowed", "Do you want to switch to full screen mode?",
                             platform::MB_YESNO),
              platform::IDNO);
    // Only the visible, enabled window that is not in the foreground went off;
    // the foreground window owns the box.
    EXPECT_EQ(during, (Enabled{true, false, false, true, true}));
    EXPECT_EQ(headless::LastMessageBox().owner, foreground);
    EXPECT_EQ(headless::LastMessageBox().title, "Fullscreen / Windowed");
    EXPECT_EQ(headless::LastMessageBox().text, "Do you want to switch to full screen mode?");
    EXPECT_EQ(headless::LastMessageBox().flags, platform::MB_YESNO);

    // Afterwards every window is back to its own earlier state, including `disabled`, which the
    // box must not switch on. The list of windows the box turned off is empty again.
    EXPECT_EQ(EnabledNow(), before);
    EXPECT_FALSE(platform::IsWindowVisible(hidden));
    EXPECT_EQ(DisabledWindowList(), nullptr);
}

TEST_F(RequesterTest, WithAnotherProgramInTheForegroundTheBoxHasNoOwner) {
    // With another program's window in front, the program has no foreground window of its own. So
    // the box gets no owner, `foreground` is turned off along with `plain`, and both come back on
    // afterwards; the other program's window is never touched.
    headless::GiveDesktopFocus(other);
    ASSERT_EQ(platform::GetForegroundWindow(), other);
    Enabled during{};
    headless::SetMessageBoxHook([&] { during = EnabledNow(); });
    ShowMessage("Error", "OpenWindow Failed");
    EXPECT_EQ(headless::LastMessageBox().owner, 0);
    EXPECT_EQ(during, (Enabled{true, false, false, false, true}));
    EXPECT_EQ(EnabledNow(), (Enabled{true, false, true, true, true}));
}

TEST_F(RequesterTest, AnswersOfTheBox) {
    // ShowMessage is one OK button.
    EXPECT_EQ(ShowMessage("Error", "OpenScreen Failed"), platform::IDOK);
    EXPECT_EQ(headless::LastMessageBox().flags, platform::MB_OK);
    // No box can be shown: 0, and the windows come back all the same.
    headless::QueueMessageBoxAnswer(0);
    EXPECT_EQ(ShowMessageBox("Init Failed!", "Can't open DirectX 7 or later", 0), 0);
    EXPECT_TRUE(platform::IsWindowEnabled(plain));
    // Missing texts are empty ones.
    EXPECT_EQ(ShowMessageBox(nullptr, nullptr, platform::MB_YESNO), platform::IDYES);
    EXPECT_EQ(headless::LastMessageBox().title, "");
}

TEST_F(RequesterTest, ANestedBoxLeavesTheOuterBoxsWindowsDisabled) {
    bool plainEnabledAfterInner = true;
    headless::SetMessageBoxHook([&] {
        // Clearing the hook first keeps the inner box from re-entering this same hook.
        headless::SetMessageBoxHook(nullptr);
        ShowMessage("inner", "inner");
        // Read after the inner box returns: `plain` was turned off by the outer box, so the inner
        // box's own restore must not switch it back on. Only the outer box's end restores it.
        plainEnabledAfterInner = platform::IsWindowEnabled(plain);
    });
    ShowMessage("outer", "outer");
    EXPECT_FALSE(plainEnabledAfterInner);
    EXPECT_TRUE(platform::IsWindowEnabled(plain));
    EXPECT_EQ(DisabledWindowList(), nullptr);
}

TEST_F(RequesterTest, AWindowWithoutARecordIsNotLeftDisabled) {
    platform::Heap* lists = ListHeap;
    // With the list heap gone, no record of a disabled window can be allocated. The box must then
    // leave `plain` enabled, since nothing would restore it later.
    ListHeap = nullptr;  // no node can be had
    bool plainDuring = false;
    headless::SetMessageBoxHook([&] { plainDuring = platform::IsWindowEnabled(plain); });
    ShowMessage("Error", "no memory");
    // Put back straight after the box, so the checks and the fixture's teardown see the real heap.
    ListHeap = lists;
    EXPECT_TRUE(plainDuring);
    EXPECT_TRUE(platform::IsWindowEnabled(plain));
}

}  // namespace
