// Opening, numbering, placing and closing windows; the library's start and end.
#include <cstdio>

#include "platform/system/system.h"
#include "runtime/core/lifecycle.h"
#include "tests/window/window_fixture.h"

namespace {

using platform::Rect;
using platform::WindowHandle;

// Builds the class name expected for window `number`, e.g. 3 gives "WindowClass_3"; 48 chars hold
// any long.
std::string ClassNameFor(intptr_t number) {
    char name[48];
    std::snprintf(name, sizeof name, "WindowClass_%ld", static_cast<long>(number));
    return name;
}

TEST_F(WindowTest, GameWindowIsCentredWithAnExactClientArea) {
    intptr_t result = OpenWindow(0, 0, 0, 640, 400, "Rockhail By Varek / Lumora", 0x00C80001);
    WindowHandle window = WindowHandleOf(0);
    ASSERT_NE(window, 0);
    EXPECT_EQ(result, window);  // an explicit number gives the handle

    Rect client{};
    platform::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 400);
    Rect outer = WindowRectOf(window);
    // Outer size is client plus frame, and centring splits the leftover desktop evenly. For
    // example, left = (1024 - (640 + kFrameWidth)) / 2, with integer division rounding down.
    int32_t outerWidth = 640 + kFrameWidth, outerHeight = 400 + kFrameHeight;
    EXPECT_EQ(outer.right - outer.left, outerWidth);
    EXPECT_EQ(outer.bottom - outer.top, outerHeight);
    EXPECT_EQ(outer.left, (kDesktopWidth - outerWidth) / 2);
    EXPECT_EQ(outer.top, (kDesktopHeight - outerHeight) / 2);

    uint32_t style = platform::GetWindowStyle(window);
    EXPECT_EQ(style & (platform::WS_CAPTION | platform::WS_SYSMENU),
              platform::WS_CAPTION | platform::WS_SYSMENU);
    // The centring bits are read while opening and must not be left in the window's style.
    EXPECT_EQ(style & (WindowCentred | WindowCentredOnParent), 0u);
    EXPECT_TRUE(platform::IsWindowVisible(window));
    EXPECT_EQ(platform::GetActiveWindow(), window);
    char title[64];
    platform::GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Rockhail By Varek / Lumora");
    EXPECT_EQ(ClassOf(window), "WindowClass_0");
    EXPECT_EQ(platform::GetWindowProc(window), WindowProcedure);
    // The id property holds the number plus one: 1 for window 0.
    EXPECT_EQ(platform::GetProp(window, kWindowIdProperty), 1);
}

TEST_F(WindowTest, CaptionIsAddedOnlyWhenTheFlagsHoldNoStyle) {
    struct Case {
        uint32_t flags;
        bool caption;
        bool visible;
    } cases[] = {
        {0, true, true},
        {WindowCentred | WindowCentredOnParent, true, true},
        {WindowInvisible, true, false},
        {platform::WS_POPUP, false, true},
        {platform::WS_SYSMENU | WindowInvisible, false, false},
    };
    // Each case takes a fresh number so earlier windows stay open. A caption is added when the
    // flags are 0 or hold only library bits (centring, invisible); any window style bit such as
    // WS_POPUP or WS_SYSMENU suppresses it.
    intptr_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        WindowHandle window = Open(number++, c.flags);
        ASSERT_NE(window, 0);
        uint32_t style = platform::GetWindowStyle(window);
        EXPECT_EQ((style & platform::WS_CAPTION) == platform::WS_CAPTION, c.caption);
        EXPECT_EQ(platform::IsWindowVisible(window), c.visible);
        EXPECT_EQ(style & (WindowCentred | WindowCentredOnParent), 0u);
        Rect client{};
        platform::GetClientRect(window, &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        // Centred windows move, so only the others are checked at 10, 20.
        if (!(c.flags & (WindowCentred | WindowCentredOnParent))) {
            EXPECT_EQ(WindowRectOf(window).left, 10);  // at the position given
            EXPECT_EQ(WindowRectOf(window).top, 20);
        }
    }
}

TEST_F(WindowTest, PlacementRules) {
    // Larger than the desktop and centred on it: cut to the desktop, at 0, 0.
    OpenWindow(0, 5, 5, 2000, 1500, "big", WindowCentred);
    Rect big = WindowRectOf(WindowHandleOf(0));
    EXPECT_EQ(big.left, 0);
    EXPECT_EQ(big.top, 0);
    EXPECT_EQ(big.right, kDesktopWidth);
    EXPECT_EQ(big.bottom, kDesktopHeight);

    // The default position lets the system choose both coordinates...
    OpenWindow(1, DefaultWindowPosition, 50, 100, 100, "default", 0);
    Rect chosen = WindowRectOf(WindowHandleOf(1));
    EXPECT_NE(chosen.left, DefaultWindowPosition);
    EXPECT_NE(chosen.top, 50);
    // The y of 50 is ignored as well, and the headless desktop picks equal x and y.
    EXPECT_EQ(chosen.left, chosen.top);
    // ... unless the window is centred.
    OpenWindow(2, DefaultWindowPosition, DefaultWindowPosition, 100, 100, "centred", WindowCentred);
    // Centring overrides the default position: left is (1024 - 100 - kFrameWidth) / 2.
    EXPECT_EQ(WindowRectOf(WindowHandleOf(2)).left, (kDesktopWidth - 100 - kFrameWidth) / 2);
    // The maximised bit shows the window maximised.
    OpenWindow(3, 10, 10, 100, 100, "max", WindowMaximised | platform::WS_CAPTION);
    EXPECT_TRUE(platform::GetWindowStyle(WindowHandleOf(3)) & platform::WS_MAXIMIZE);
}

TEST_F(WindowTest, CentringOnAWindow) {
    WindowHandle parent =
        static_cast<WindowHandle>(OpenWindow(0, 300, 200, 400, 300, "parent", platform::WS_POPUP));
    Rect p = WindowRectOf(parent);  // a popup has no frame: 300, 200, 700, 500

    // On the parent given.
    OpenWindow(1, 0, 0, 100, 50, "owned", WindowCentredOnParent | platform::WS_POPUP, parent);
    Rect owned = WindowRectOf(WindowHandleOf(1));
    // 100 x 50 centred in 400 x 300 gives left 300 + 150 = 450 and top 200 + 125 = 325. The parent
    // also becomes the owner.
    EXPECT_EQ(owned.left, p.left + (400 - 100) / 2);
    EXPECT_EQ(owned.top, p.top + (300 - 50) / 2);
    EXPECT_EQ(platform::GetOwner(WindowHandleOf(1)), parent);

    // Without a parent, on the active window.
    platform::SetActiveWindow(parent);
    OpenWindow(2, 0, 0, 200, 100, "on active", WindowCentredOnParent | platform::WS_POPUP);
    // With no parent given, the active popup is the reference: (400 - 200) / 2 = 100 to the right
    // of its left edge.
    EXPECT_EQ(WindowRectOf(WindowHandleOf(2)).left, p.left + 100);

    // A window bigger than the one it centres on near the top-left corner
    // stays on the desktop.
    WindowHandle corner =
        static_cast<WindowHandle>(OpenWindow(3, 2, 3, 20, 20, "corner", platform::WS_POPUP));
    OpenWindow(4, 0, 0, 500, 400, "wide", WindowCentredOnParent | platform::WS_POPUP, corner);
    Rect wide = WindowRectOf(WindowHandleOf(4));
    // Centring on the 20 x 20 popup would give 2 + (20 - 500) / 2 = -238 and 3 + (20 - 400) / 2 =
    // -187; both are clamped to 0.
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.top, 0);
}

TEST_F(WindowTest, SizesAtTheEndsOfTheRangeAreHeldThere) {
    struct Case {
        const char* name;
        int32_t width;
        uint32_t flags;
        int64_t left;   // expected
        int64_t right;  // expected; the frame brings the outer size past the range
    };
    // Widths at the int32 limits must not wrap. Uncentred INT32_MAX keeps left 0 and right held at
    // INT32_MAX. Centred INT32_MAX is cut to the desktop, 0 to 1024. Centred INT32_MIN puts the
    // left edge at the 64-bit half of 1024 minus the negative outer width, a large positive value.
    const Case cases[] = {
        {"widest", INT32_MAX, 0, 0, INT32_MAX},
        {"widest, centred", INT32_MAX, WindowCentred, 0, kDesktopWidth},
        {"narrowest, centred", INT32_MIN, WindowCentred,
         (kDesktopWidth - (int64_t{INT32_MIN} + kFrameWidth)) / 2, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenWindow(0, 0, 0, c.width, 100, "", c.flags), 0);
        Rect rect = WindowRectOf(WindowHandleOf(0));
        EXPECT_EQ(rect.left, c.left);
        // The right edge is only compared for positive widths.
        if (c.width > 0) {
            EXPECT_EQ(rect.right, c.right);
        }
    }
}

TEST_F(WindowTest, CentringOnNoWindowKeepsThePosition) {
    // Being invisible leaves no active window, and no parent is given, so there is nothing to
    // centre on and 40, 50 is kept.
    OpenWindow(0, 40, 50, 100, 100, "alone", WindowCentredOnParent | WindowInvisible);
    EXPECT_EQ(platform::GetActiveWindow(), 0);
    Rect rect = WindowRectOf(WindowHandleOf(0));
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
}

// Whether the window of the first opening still existed when the second one
// was being made.
WindowHandle firstWindow = 0;
// -1 means no WM_CREATE has been seen; otherwise it holds IsWindow's answer for the first window
// at that moment.
int oldWindowAliveAtCreate = -1;
intptr_t WatchCreate(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    if (message == platform::WM_CREATE) oldWindowAliveAtCreate = platform::IsWindow(firstWindow);
    // kContinue lets creation go on as normal.
    return kContinue;
}

TEST_F(WindowTest, ReopeningANumberClosesTheOldWindowFirst) {
    firstWindow = Open(0);
    oldWindowAliveAtCreate = -1;
    // Hooked only around the reopening, so the first window's own WM_CREATE is not recorded.
    WindowEvents()->libraryHook = WatchCreate;
    WindowHandle second = Open(0);
    WindowEvents()->libraryHook = nullptr;

    // 0 proves the old window was already destroyed when the new one was being created, not
    // afterwards.
    EXPECT_EQ(oldWindowAliveAtCreate, 0);
    EXPECT_NE(second, firstWindow);
    EXPECT_FALSE(platform::IsWindow(firstWindow));
    EXPECT_EQ(WindowHandleOf(0), second);
    EXPECT_EQ(ClassOf(second), "WindowClass_0");
    EXPECT_EQ(platform::GetWindowProc(second), WindowProcedure);
}

TEST_F(WindowTest, AutoNumberedWindows) {
    // An auto number returns the number, not a handle, so WindowHandleOf converts it.
    intptr_t first = OpenWindow(AutoNumber, 0, 0, 50, 50, "a", 0);
    intptr_t second = OpenWindow(AutoNumber, 0, 0, 50, 50, "b", 0);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    WindowHandle window = WindowHandleOf(first);
    ASSERT_TRUE(platform::IsWindow(window));
    EXPECT_EQ(ClassOf(window), ClassNameFor(first));
    // As with explicit numbers, the id property is the number plus one.
    EXPECT_EQ(platform::GetProp(window, kWindowIdProperty), first + 1);

    // Its events carry its number.
    Events();
    platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(PollWindowEvent(), WindowClosedEvent);
    // The close event reports the window's auto number.
    EXPECT_EQ(EventWindow(), first);

    // Removal drops the window, its class and its table entry, and leaves the other auto window
    // alone.
    RemoveWindow(first);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_FALSE(platform::IsWindowClassRegistered(ClassNameFor(first).c_str()));
    EXPECT_EQ(WindowHandleOf(first), 0);
    EXPECT_NE(WindowHandleOf(second), 0);
}

TEST_F(WindowTest, RemoveWindowReleasesEverything) {
    // Counts are taken before opening; matching counts after both removals show every record and
    // list node was freed.
    size_t blocks = platform::HeapBlockCount(ProgramHeap);
    size_t listBlocks = platform::HeapBlockCount(ListHeap);
    WindowHandle numbered = Open(7);
    intptr_t automatic = OpenWindow(AutoNumber, 0, 0, 50, 50, "auto", 0);
    Events();
    RemoveWindow(7);
    RemoveWindow(automatic);
    EXPECT_FALSE(platform::IsWindow(numbered));
    EXPECT_FALSE(platform::IsWindowClassRegistered("WindowClass_7"));
    EXPECT_EQ(WindowHandleOf(7), 0);
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocks);
    EXPECT_EQ(platform::HeapBlockCount(ListHeap), listBlocks);

    // Numbers that name no window do nothing.
    for (intptr_t number : {intptr_t{7}, intptr_t{3}, intptr_t{1000}, intptr_t{-5}, automatic}) {
        RemoveWindow(number);
        EXPECT_EQ(WindowHandleOf(number), 0);
    }
}

TEST_F(WindowTest, RemovingAnOwnedWindowActivatesItsOwner) {
    WindowHandle owner = Open(0);
    // Window 1 is opened with `owner` as its parent and flags 0.
    WindowHandle owned = Open(1, 0, owner);
    EXPECT_EQ(platform::GetActiveWindow(), owned);
    RemoveWindow(1);
    EXPECT_EQ(platform::GetActiveWindow(), owner);
}

TEST_F(WindowTest, BadNumbersAndFailedCreationLeaveNoTrace) {
    // -2 is refused with 0 before any class is registered.
    EXPECT_EQ(OpenWindow(-2, 0, 0, 10, 10, "bad", 0), 0);
    EXPECT_FALSE(platform::IsWindowClassRegistered("WindowClass_-2"));

    // A window that refuses to be made.
    WindowEvents()->libraryHook = [](WindowHandle, uint32_t message, uintptr_t,
                                     intptr_t) -> intptr_t {
        // Returning -1 from WM_CREATE makes creation fail. Both the explicit and auto-numbered
        // openings must then return 0 and undo their class and table entries.
        return message == platform::WM_CREATE ? -1 : kContinue;
    };
    EXPECT_EQ(OpenWindow(4, 0, 0, 10, 10, "refused", 0), 0);
    EXPECT_EQ(OpenWindow(AutoNumber, 0, 0, 10, 10, "refused", 0), 0);
    WindowEvents()->libraryHook = nullptr;
    EXPECT_EQ(WindowHandleOf(4), 0);
    EXPECT_FALSE(platform::IsWindowClassRegistered("WindowClass_4"));
    EXPECT_EQ(WindowTable()->autoObjects, nullptr);
    // The number is free for a window that does open.
    EXPECT_NE(Open(4), 0);
}

TEST_F(WindowTest, MdiChildIsClosedThroughItsClient) {
    // Static because the procedure below is a captureless lambda; it is reset for each run.
    static WindowHandle destroyed = 0;
    destroyed = 0;
    // Window 0 gets a child whose procedure answers WM_MDIDESTROY by recording and destroying the
    // window passed in wParam.
    WindowHandle client = MakeChild(
        Open(0), 1, 0, "TestMdiClient",
        [](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
            if (message != platform::WM_MDIDESTROY)
                return platform::DefWindowProc(window, message, wParam, lParam);
            destroyed = static_cast<WindowHandle>(wParam);
            platform::DestroyWindow(destroyed);
            return 0;
        });
    WindowHandle child = Open(1);
    // Giving record 1 an MDI client makes RemoveWindow send WM_MDIDESTROY to that client.
    // `destroyed` equal to `child` proves it went that way, and the class and table entry are
    // still released.
    static_cast<WindowRecord*>(FindObject(WindowTable(), 1))->mdiClient = client;
    RemoveWindow(1);
    EXPECT_EQ(destroyed, child);
    EXPECT_FALSE(platform::IsWindow(child));
    EXPECT_FALSE(platform::IsWindowClassRegistered("WindowClass_1"));
    EXPECT_EQ(WindowHandleOf(1), 0);
}

TEST_F(WindowTest, StartUpMakesTheTablesAndEndingClosesEveryWindow) {
    ASSERT_NE(WindowTable(), nullptr);
    // Start-up capacities: 16 windows and 50 controls.
    EXPECT_EQ(WindowTable()->capacity, 16);
    ASSERT_NE(ControlTable(), nullptr);
    EXPECT_EQ(ControlTable()->capacity, 50);
    ASSERT_NE(ControlLibrary(), nullptr);
    EXPECT_EQ(ControlLibrary()->defaultFont, kDefaultGuiFont);
    EXPECT_NE(ControlLibrary()->scratch, nullptr);
    ASSERT_NE(WindowEvents(), nullptr);
    EXPECT_EQ(WindowEvents()->head, nullptr);

    WindowHandle windows[] = {Open(0), Open(20), Open(AutoNumber), Open(AutoNumber)};
    platform::PostMessage(windows[0], platform::WM_CLOSE, 0, 0);
    // EndProgram must still close every window, of both kinds of number, while this event is
    // pending.
    PollWindowEvent();  // leaves a close event queued
    EndProgram();
    for (WindowHandle window : windows) EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_FALSE(platform::IsWindowClassRegistered("WindowClass_20"));
    // After the end the table is gone. Polling, opening and removing then return 0 or do nothing,
    // and ending the library and heaps again is allowed.
    EXPECT_EQ(WindowTable(), nullptr);
    // Whatever is left of the window library is harmless.
    EXPECT_EQ(PollWindowEvent(), 0);
    EXPECT_EQ(OpenWindow(0, 0, 0, 10, 10, "late", 0), 0);
    RemoveWindow(0);
    EndWindowLibrary();
    EndProcessHeaps();
    StartProgram();  // for the fixture's end
}

}  // namespace
