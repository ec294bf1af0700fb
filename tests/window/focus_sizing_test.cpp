// Tab and Shift+Tab between controls, and the library's own resize loop.
#include <algorithm>

#include "tests/window/window_fixture.h"

namespace {

using platform::WindowHandle;

class FocusTest : public WindowTest {
  protected:
    // Presses a key (with Shift held) at the focus window, as the desktop would,
    // and retrieves the messages one by one.
    void Press(int32_t key, bool shift = false) {
        WindowHandle target = platform::GetFocus();
        // With nothing focused, the keys go to the active window.
        if (!target) target = platform::GetActiveWindow();
        // Shift goes down before the key and comes up after it, so the Tab is handled with Shift
        // held. Each message is retrieved at once and must be reported under its own number.
        if (shift) Post(target, platform::WM_KEYDOWN, platform::VK_SHIFT);
        Post(target, platform::WM_KEYDOWN, key);
        Post(target, platform::WM_KEYUP, key);
        if (shift) Post(target, platform::WM_KEYUP, platform::VK_SHIFT);
    }
    void Post(WindowHandle target, uint32_t message, int32_t key) {
        platform::PostMessage(target, message, static_cast<uintptr_t>(key), 0);
        EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(message));  // reported raw
    }
};

TEST_F(FocusTest, TabAndShiftTabWrapAroundTheTabStops) {
    WindowHandle window = Open(0);
    WindowHandle a = MakeChild(window, 1);
    MakeChild(window, 2, 0);  // no tab stop
    WindowHandle b = MakeChild(window, 3);
    platform::EnableWindow(MakeChild(window, 4), false);
    WindowHandle c = MakeChild(window, 5);
    platform::ShowWindow(MakeChild(window, 6), platform::SW_HIDE);
    // Children made without a style argument are tab stops. The disabled child (4), the hidden
    // child (6) and the child without a tab stop (2) are skipped, which leaves a, b and c.
    ASSERT_EQ(platform::GetFocus(), window);

    // With no control focused Tab takes the first, Shift+Tab the last.
    Press(platform::VK_TAB);
    EXPECT_EQ(platform::GetFocus(), a);
    Press(platform::VK_TAB);
    EXPECT_EQ(platform::GetFocus(), b);
    Press(platform::VK_TAB);
    EXPECT_EQ(platform::GetFocus(), c);
    Press(platform::VK_TAB);
    // From the last stop, Tab wraps to the first.
    EXPECT_EQ(platform::GetFocus(), a);
    Press(platform::VK_TAB, true);
    EXPECT_EQ(platform::GetFocus(), c);
    Press(platform::VK_TAB, true);
    EXPECT_EQ(platform::GetFocus(), b);
    platform::SetFocus(window);
    // With the parent focused again, Shift+Tab starts from the last stop.
    Press(platform::VK_TAB, true);
    EXPECT_EQ(platform::GetFocus(), c);
}

intptr_t richOptions = 0;
intptr_t RichEdit(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Answers the options query with richOptions so each case can choose between editable and
    // read-only.
    if (message == EM_GETOPTIONS) return richOptions;
    return platform::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(FocusTest, AnEditableRichEditKeepsATab) {
    WindowHandle window = Open(0);
    WindowHandle a = MakeChild(window, 1);
    WindowHandle rich = MakeChild(window, 2, platform::WS_TABSTOP, "RichEdit20A", RichEdit);
    WindowHandle b = MakeChild(window, 3);

    richOptions = 0;
    platform::SetFocus(rich);
    Press(platform::VK_TAB);
    // An editable rich edit keeps Tab, so the focus stays on it.
    EXPECT_EQ(platform::GetFocus(), rich);
    Press(platform::VK_TAB, true);  // Shift+Tab still leaves it
    EXPECT_EQ(platform::GetFocus(), a);

    richOptions = ECO_READONLY;
    platform::SetFocus(rich);
    Press(platform::VK_TAB);
    // Read-only, it lets Tab move on to the next stop.
    EXPECT_EQ(platform::GetFocus(), b);
}

TEST_F(FocusTest, InsideAnMdiChildTheFocusStaysInIt) {
    WindowHandle window = Open(0);
    MakeChild(window, 1);
    WindowHandle mdiChild = MakeChild(window, 2, 0, "MDI_ChildClass");
    WindowHandle x = MakeChild(mdiChild, 3);
    WindowHandle y = MakeChild(mdiChild, 4);
    MakeChild(window, 5);

    platform::SetFocus(x);
    Press(platform::VK_TAB);
    EXPECT_EQ(platform::GetFocus(), y);
    Press(platform::VK_TAB);
    // The walk wraps within the MDI child, and children 1 and 5 of the outer window are never
    // chosen.
    EXPECT_EQ(platform::GetFocus(), x);
    // The MDI child itself focused: no current control, the first of its own.
    platform::SetFocus(mdiChild);
    Press(platform::VK_TAB);
    EXPECT_EQ(platform::GetFocus(), x);
}

class SizingTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = Open(0);
        start = WindowRectOf(window);
    }
    void BeginSizing(WindowHandle target, int32_t edge) {
        // SC_SIZE combined with an edge starts the loop. It answers 0, marks sizing as active and
        // captures the mouse.
        EXPECT_EQ(platform::SendMessage(target, platform::WM_SYSCOMMAND,
                                        platform::SC_SIZE | static_cast<uintptr_t>(edge), 0),
                  0);
        EXPECT_TRUE(WindowSizing()->active);
        EXPECT_EQ(platform::GetCapture(), target);
    }
    // The mouse at a desktop point, as the window's client coordinates carry
    // it; returns the events that follow.
    Codes MouseAt(int32_t desktopX, int32_t desktopY = 0) {
        platform::Point point{desktopX, desktopY};
        // WM_MOUSEMOVE carries client coordinates, so the desktop point is converted first. The
        // left button is held as during a drag.
        platform::ScreenToClient(window, &point);
        platform::PostMessage(window, platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                              platform::MakeLong(point.x, point.y));
        return Events();
    }
    int32_t Width() {
        platform::Rect rect = WindowRectOf(window);
        return rect.right - rect.left;
    }
    int32_t Height() {
        platform::Rect rect = WindowRectOf(window);
        return rect.bottom - rect.top;
    }
    void Key(int32_t key) {
        platform::PostMessage(window, platform::WM_KEYDOWN, static_cast<uintptr_t>(key), 0);
        Events();
    }

    WindowHandle window = 0;
    platform::Rect start{};
};

TEST_F(SizingTest, DraggingAnEdgeKeepsWithinTheTrackingSizes) {
    int32_t minimum = platform::GetSystemMetrics(platform::SM_CXMINTRACK);
    int32_t maximum = platform::GetSystemMetrics(platform::SM_CXMAXTRACK);
    BeginSizing(window, kEdgeRight);
    // Entering the loop is reported raw.
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_ENTERSIZEMOVE));

    Codes moved = MouseAt(start.left - 500);  // far beyond the left edge
    EXPECT_EQ(moved.front(), static_cast<int32_t>(platform::WM_MOUSEMOVE));
    EXPECT_NE(std::find(moved.begin(), moved.end(), WindowSizedEvent), moved.end());
    // Dragging the right edge far to the left clamps the width to the minimum and leaves the left
    // side in place.
    EXPECT_EQ(Width(), minimum);
    EXPECT_EQ(WindowRectOf(window).left, start.left);
    MouseAt(start.left + 5000);
    EXPECT_EQ(Width(), maximum);
    // The right edge sits 2 pixels past the pointer: left + 398 + 2 gives a width of 400.
    MouseAt(start.left + 398);  // the right edge lands 2 pixels past the pointer
    EXPECT_EQ(Width(), 400);

    platform::PostMessage(window, platform::WM_LBUTTONUP, 0, 0);
    PollWindowEvent();
    EXPECT_FALSE(WindowSizing()->active);
    EXPECT_EQ(platform::GetCapture(), 0);
    // Releasing the button ends the loop and the capture, and WM_EXITSIZEMOVE is reported after
    // it.
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_EXITSIZEMOVE));

    // The left edge moves the left side, and the minimum holds there too.
    start = WindowRectOf(window);
    BeginSizing(window, kEdgeLeft);
    MouseAt(start.right + 500);
    EXPECT_EQ(Width(), minimum);
    EXPECT_EQ(WindowRectOf(window).right, start.right);
}

TEST_F(SizingTest, DraggingCornersFollowsThePointerAndClampsTheHeight) {
    int32_t minimum = platform::GetSystemMetrics(platform::SM_CYMINTRACK);
    int32_t maximum = platform::GetSystemMetrics(platform::SM_CYMAXTRACK);
    // The top-left corner lies two pixels up and left of the pointer.
    BeginSizing(window, kEdgeTopLeft);
    MouseAt(start.left + 30, start.top + 20);
    platform::Rect rect = WindowRectOf(window);
    // The pointer at (+30, +20) puts the corner at (+28, +18). The opposite sides stay where they
    // were.
    EXPECT_EQ(rect.left, start.left + 28);
    EXPECT_EQ(rect.top, start.top + 18);
    EXPECT_EQ(rect.right, start.right);
    EXPECT_EQ(rect.bottom, start.bottom);
    MouseAt(start.left + 30, start.bottom + 500);
    // Dragging the top far below the bottom clamps the height to the minimum, with the bottom
    // fixed.
    EXPECT_EQ(Height(), minimum);
    EXPECT_EQ(WindowRectOf(window).bottom, start.bottom);
    platform::PostMessage(window, platform::WM_LBUTTONUP, 0, 0);
    Events();

    // The bottom-left corner: the left side at the pointer, the bottom two
    // pixels below it, the height within the tracking sizes.
    start = WindowRectOf(window);
    BeginSizing(window, kEdgeBottomLeft);
    MouseAt(start.left - 10, start.bottom + 40);
    rect = WindowRectOf(window);
    EXPECT_EQ(rect.left, start.left - 10);
    // The bottom is the pointer's 40 plus 2, giving +42.
    EXPECT_EQ(rect.bottom, start.bottom + 42);
    EXPECT_EQ(rect.top, start.top);
    MouseAt(start.left, start.top - 500);
    EXPECT_EQ(Height(), minimum);
    MouseAt(start.left, start.top + 2000);
    EXPECT_EQ(Height(), maximum);
    EXPECT_EQ(WindowRectOf(window).top, start.top);
}

// Each arrow key from each edge: an edge picked with no edge yet, a corner
// picked across an edge, otherwise a move of 10 pixels that the side follows.
TEST_F(SizingTest, ArrowKeysFromEveryEdge) {
    // Room for every move inside the tracking sizes.
    const platform::Rect r{start.left, start.top, start.left + 400, start.top + 300};
    // The cursor starts at the centre, so a move places the side relative to the new cursor
    // position, not the old edge. For the left edge, 200 - 10 = 190 past r.left.
    const platform::Point p{r.left + 200, r.top + 150};
    using platform::VK_DOWN, platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP;
    struct Case {
        int32_t edge;
        int32_t key;
        int32_t edgeAfter;
        platform::Point cursor;
        int32_t shape;             // 0: a move, the shape unchanged
        platform::Rect rectAfter;  // of a move
    };
    // Picking an edge or corner never moves the window.
    const platform::Rect same = r;
    const Case cases[] = {
        {0, VK_LEFT, kEdgeLeft, {r.left, p.y}, platform::IDC_SIZEWE, same},
        {0, VK_UP, kEdgeTop, {p.x, r.top}, platform::IDC_SIZENS, same},
        {0, VK_RIGHT, kEdgeRight, {r.right - 2, p.y}, platform::IDC_SIZEWE, same},
        {0, VK_DOWN, kEdgeBottom, {p.x, r.bottom - 2}, platform::IDC_SIZENS, same},
        {kEdgeTop, VK_LEFT, kEdgeTopLeft, {r.left + 2, r.top + 2}, platform::IDC_SIZENWSE, same},
        {kEdgeBottom,
         VK_LEFT,
         kEdgeBottomLeft,
         {r.left, r.bottom - 2},
         platform::IDC_SIZENESW,
         same},
        {kEdgeLeft, VK_UP, kEdgeTopLeft, {r.left + 2, r.top + 2}, platform::IDC_SIZENWSE, same},
        {kEdgeRight, VK_UP, kEdgeTopRight, {r.right - 2, r.top}, platform::IDC_SIZENESW, same},
        {kEdgeTop, VK_RIGHT, kEdgeTopRight, {r.right - 2, r.top}, platform::IDC_SIZENESW, same},
        {kEdgeBottom,
         VK_RIGHT,
         kEdgeBottomRight,
         {r.right - 2, r.bottom - 2},
         platform::IDC_SIZENWSE,
         same},
        {kEdgeLeft, VK_DOWN, kEdgeBottomLeft, {r.left, r.bottom - 2}, platform::IDC_SIZENESW, same},
        {kEdgeRight,
         VK_DOWN,
         kEdgeBottomRight,
         {r.right - 2, r.bottom - 2},
         platform::IDC_SIZENWSE,
         same},
        {kEdgeLeft, VK_LEFT, kEdgeLeft, {p.x - 10, p.y}, 0, {p.x - 10, r.top, r.right, r.bottom}},
        {kEdgeTopLeft,
         VK_UP,
         kEdgeTopLeft,
         {p.x, p.y - 10},
         0,
         {p.x - 2, p.y - 12, r.right, r.bottom}},
        {kEdgeTopRight,
         VK_RIGHT,
         kEdgeTopRight,
         {p.x + 10, p.y},
         0,
         {r.left, p.y, p.x + 12, r.bottom}},
        {kEdgeBottomLeft,
         VK_DOWN,
         kEdgeBottomLeft,
         {p.x, p.y + 10},
         0,
         {p.x, r.top, r.right, p.y + 12}},
        {kEdgeBottom, VK_UP, kEdgeBottom, {p.x, p.y - 10}, 0, {r.left, r.top, r.right, p.y - 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << ", key " << c.key);
        platform::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
        platform::SetCursorPos(p.x, p.y);
        // The arrow shape is set first, so a move must leave the shape unchanged.
        platform::SetCursor(platform::IDC_ARROW);
        BeginSizing(window, c.edge);
        Key(c.key);
        EXPECT_EQ(WindowSizing()->edge, c.edgeAfter);
        EXPECT_EQ(headless::Cursor().position.x, c.cursor.x);
        EXPECT_EQ(headless::Cursor().position.y, c.cursor.y);
        EXPECT_EQ(headless::Cursor().shape, c.shape ? c.shape : platform::IDC_ARROW);
        platform::Rect rect = WindowRectOf(window);
        EXPECT_EQ(rect.left, c.rectAfter.left);
        EXPECT_EQ(rect.top, c.rectAfter.top);
        EXPECT_EQ(rect.right, c.rectAfter.right);
        EXPECT_EQ(rect.bottom, c.rectAfter.bottom);
        // Escape ends each case's loop before the rectangle is reset.
        Key(platform::VK_ESCAPE);
        ASSERT_FALSE(WindowSizing()->active);
    }
}

TEST_F(SizingTest, TheWindowMayRaiseItsMinimum) {
    WindowEvents()->libraryHook = [](WindowHandle, uint32_t message, uintptr_t,
                                     intptr_t lParam) -> intptr_t {
        if (message != platform::WM_GETMINMAXINFO) return kContinue;
        // Raises the minimum tracking width to 300.
        reinterpret_cast<MinMaxInfo*>(lParam)->minTrackSize.x = 300;
        return 0;
    };
    BeginSizing(window, kEdgeRight);
    // The hook is gone before the mouse moves, yet the width still clamps to 300, so the limits
    // are read when sizing begins.
    WindowEvents()->libraryHook = nullptr;
    MouseAt(start.left);
    EXPECT_EQ(Width(), 300);
}

TEST_F(SizingTest, ArrowKeysPickAnEdgeThenMoveIt) {
    platform::SetCursorPos(5, 5);
    BeginSizing(window, 0);  // from the system menu: no edge yet
    // With no edge chosen, the cursor shows the four-way shape.
    EXPECT_EQ(headless::Cursor().shape, platform::IDC_SIZEALL);

    Key(platform::VK_RIGHT);
    EXPECT_EQ(WindowSizing()->edge, kEdgeRight);
    EXPECT_EQ(headless::Cursor().position.x, start.right - 2);
    EXPECT_EQ(headless::Cursor().shape, platform::IDC_SIZEWE);
    // The first arrow only picks the right edge and puts the cursor 2 pixels inside it. The second
    // one moves that edge by 10.
    EXPECT_EQ(WindowRectOf(window).right, start.right);
    Key(platform::VK_RIGHT);
    EXPECT_EQ(WindowRectOf(window).right, start.right + 10);

    Key(platform::VK_DOWN);  // across the edge: the corner
    EXPECT_EQ(WindowSizing()->edge, kEdgeBottomRight);
    EXPECT_EQ(headless::Cursor().position.y, start.bottom - 2);
    EXPECT_EQ(headless::Cursor().shape, platform::IDC_SIZENWSE);
    Key(platform::VK_DOWN);
    EXPECT_EQ(WindowRectOf(window).bottom, start.bottom + 10);

    // Return ends the loop and puts the cursor back where it was.
    Key(platform::VK_RETURN);
    // Return ends the loop and returns the cursor to (5, 5), where it was before sizing.
    EXPECT_FALSE(WindowSizing()->active);
    EXPECT_EQ(headless::Cursor().position.x, 5);
    EXPECT_EQ(headless::Cursor().position.y, 5);

    // Once the mouse has moved the cursor stays where it is.
    BeginSizing(window, 0);
    MouseAt(start.left);
    platform::SetCursorPos(9, 9);
    Key(platform::VK_ESCAPE);
    EXPECT_FALSE(WindowSizing()->active);
    // After a mouse move the cursor is left where it was set, at 9.
    EXPECT_EQ(headless::Cursor().position.x, 9);
}

TEST_F(SizingTest, OnlyTheSizedWindowTakesPartAndItsEndEndsTheLoop) {
    WindowHandle other = Open(1);
    platform::Rect otherStart = WindowRectOf(other);
    BeginSizing(window, kEdgeRight);
    // A mouse move sent to the other window during the loop resizes neither window.
    platform::SendMessage(other, platform::WM_MOUSEMOVE, 0, platform::MakeLong(-600, 0));
    EXPECT_EQ(WindowRectOf(other).right, otherStart.right);
    EXPECT_EQ(WindowRectOf(window).right, start.right);

    RemoveWindow(0);
    // Removing the sized window ends the loop, so sizing can begin on another window.
    EXPECT_FALSE(WindowSizing()->active);
    BeginSizing(other, kEdgeRight);
}

}  // namespace
