// The platform's windows and messages on the headless desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/system/system.h"
#include "platform/windows/window_system.h"  // the desktop's cursor reports
#include "platform/windows/windows.h"

using namespace platform;

namespace {

struct Seen {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    // The defaulted comparison lets EXPECT_EQ compare whole records, and vectors of them, field by
    // field.
    bool operator==(const Seen&) const = default;
};

// This is a global because a window procedure is a plain function with no user data. Every
// procedure in this file appends to it through Recording, and SetUp empties it before each test.
std::vector<Seen> seen;

// Records every message, then lets the default procedure answer.
intptr_t Recording(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The message is recorded before the default procedure runs. Any message that DefWindowProc
    // sends in turn, such as WM_ERASEBKGND during a paint, is therefore recorded after the message
    // that caused it.
    seen.push_back(Seen{window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

// The messages of one kind that were seen, in order.
std::vector<Seen> SeenOf(uint32_t message) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.message == message) out.push_back(s);
    return out;
}

// This is the default style for Top. It lacks WS_VISIBLE, so windows made with it start hidden and
// are neither activated nor painted until shown.
constexpr uint32_t kCaption = WS_CAPTION | WS_SYSMENU;
// The frame of a captioned window is kFrameBorder wide on both the left and the right.
constexpr int32_t kFrameWidth = 2 * headless::kFrameBorder;
// The frame's height is the caption band at the top plus one border at the bottom.
constexpr int32_t kFrameHeight = headless::kFrameTop + headless::kFrameBorder;

class Windows : public ::testing::Test {
  protected:
    void SetUp() override {
        // ResetWindows also forgets registered classes, as the last test shows. That is why
        // "Recording" has to be registered again at the start of every test.
        headless::ResetWindows();
        headless::ResetClocks();
        seen.clear();
        RegisterWindowClass("Recording", Recording, CS_DBLCLKS);
    }
    // Nothing is left for the next test. A reset calls no procedure, so it adds nothing to `seen`.
    void TearDown() override { headless::ResetWindows(); }

    static WindowHandle Top(uint32_t style = kCaption, int32_t x = 10, int32_t y = 20,
                            int32_t width = 200, int32_t height = 100) {
        // The window has no owner and no parent. With the defaults its outer rectangle runs from
        // (10,20) to (210,120), and every MoveWindow case starts from that rectangle.
        return CreateWindow("Recording", "top", style, 0, x, y, width, height, 0);
    }
    static WindowHandle Child(WindowHandle parent, uint32_t style = WS_VISIBLE) {
        // A child made here always sits at (5,6) in its parent's client area and measures 20 by
        // 10. Passing parent 0 must fail.
        return CreateWindow("Recording", "", WS_CHILD | style, 0, 5, 6, 20, 10, parent);
    }
    static Rect WindowRectOf(WindowHandle window) {
        // The rectangle is zero-initialised, so a failed GetWindowRect yields an all-zero
        // rectangle rather than garbage.
        Rect rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    static Rect ClientRectOf(WindowHandle window) {
        Rect rect{};
        GetClientRect(window, &rect);
        return rect;
    }
    // Takes every pending message and dispatches it; stops at a bound in case
    // something repeats for ever.
    static std::vector<uint32_t> DrainAndDispatch() {
        std::vector<uint32_t> taken;
        Message message{};
        // The true argument removes each message. The cap of 50 ends the loop even if a window is
        // never validated and keeps producing WM_PAINT.
        while (taken.size() < 50 && PeekMessage(&message, true)) {
            taken.push_back(message.message);
            DispatchMessage(&message);
        }
        return taken;
    }
};

// Rectangles are compared field by field here, so the tests need no equality operator on Rect.
bool RectEq(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// ---- Classes and windows ----

TEST_F(Windows, ClassesAreUniqueAndOutliveNoneOfTheirWindows) {
    // A class name may be registered only once. A name or procedure that is null is refused too.
    EXPECT_FALSE(RegisterWindowClass("Recording", Recording, 0));
    EXPECT_FALSE(RegisterWindowClass("NoProcedure", nullptr, 0));
    EXPECT_FALSE(RegisterWindowClass(nullptr, Recording, 0));
    // Creating a window of an unregistered class gives handle 0.
    EXPECT_EQ(CreateWindow("Unknown", "", 0, 0, 0, 0, 10, 10, 0), 0);

    WindowHandle window = Top();
    ASSERT_NE(window, 0);
    EXPECT_FALSE(UnregisterWindowClass("Recording"));  // still in use
    char name[5];
    // The buffer holds 5 bytes, so 4 characters are copied plus the terminator. The return value
    // is the number of characters copied, not the full length of the name.
    EXPECT_EQ(GetClassName(window, name, sizeof name), 4);
    EXPECT_STREQ(name, "Reco");
    DestroyWindow(window);
    // Once the class's last window is gone, unregistering it succeeds. A second attempt fails
    // because the name is no longer known.
    EXPECT_TRUE(UnregisterWindowClass("Recording"));
    EXPECT_FALSE(IsWindowClassRegistered("Recording"));
    EXPECT_FALSE(UnregisterWindowClass("Recording"));
}

intptr_t RefuseCreation(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Recording(window, message, wParam, lParam);
    // A result of -1 from WM_CREATE refuses creation. Every other message is answered with 0, and
    // nothing is passed on to DefWindowProc.
    return message == WM_CREATE ? -1 : 0;
}

TEST_F(Windows, CreationSendsCreateAndARefusalDestroysTheWindow) {
    WindowHandle window = Top();
    // A hidden top-level window receives exactly one message when it is created, WM_CREATE.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{window, WM_CREATE, 0, 0}));
    EXPECT_FALSE(IsWindowVisible(window));  // not asked to be shown

    RegisterWindowClass("Refusing", RefuseCreation, 0);
    seen.clear();
    EXPECT_EQ(CreateWindow("Refusing", "", 0, 0, 0, 0, 10, 10, 0), 0);
    // A refused window still receives WM_DESTROY after its WM_CREATE, and its handle is already
    // invalid when CreateWindow returns 0.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(seen[1].window));

    // A child needs a parent that exists; an owner must exist too.
    EXPECT_EQ(Child(0), 0);
    // An owner handle 1000 past a live window does not exist, so creation fails.
    EXPECT_EQ(CreateWindow("Recording", "", 0, 0, 0, 0, 1, 1, window + 1000), 0);
    // Handles are not reused.
    WindowHandle next = Top();
    // The refused window's handle was not given out again. A new window gets a larger handle.
    EXPECT_GT(next, seen[1].window);
}

TEST_F(Windows, DestroyTakesChildrenFirstNewestFirstAndDropsTheirPostedMessages) {
    WindowHandle parent = Top();
    WindowHandle first = Child(parent);
    WindowHandle grandchild = Child(first);
    WindowHandle second = Child(parent);
    PostMessage(first, WM_USER, 1, 0);
    PostMessage(parent, WM_USER, 2, 0);
    // The thread message (window 0) is not tied to any window, so destroying the tree must leave
    // it in the queue.
    PostMessage(0, WM_USER, 3, 0);
    seen.clear();

    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<WindowHandle> order;
    for (const Seen& s : SeenOf(WM_DESTROY)) order.push_back(s.window);
    // Children go before their parent, the newest sibling first, and each child's own children go
    // before the child. Tracing the tree gives: second (newest child), then grandchild before
    // first, and parent last.
    EXPECT_EQ(order, (std::vector<WindowHandle>{second, grandchild, first, parent}));
    for (WindowHandle window : {parent, first, grandchild, second}) EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(parent));
    // A destroyed handle accepts no posted messages.
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));

    Message message{};
    ASSERT_TRUE(PeekMessage(&message, true));  // only the thread message is left
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&message, true));
}

// A child whose destruction takes its parent down with it, and a parent that
// makes a new child while going: nothing may be left behind or used after free.
WindowHandle destroyedFrom = 0;
intptr_t DestroyParentOnDestroy(WindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam) {
    if (message == WM_DESTROY) {
        // This destroys the parent from inside the child's own WM_DESTROY. The outer DestroyWindow
        // must cope with its tree being torn down underneath it.
        DestroyWindow(GetParent(window));
        destroyedFrom = window;
    }
    return Recording(window, message, wParam, lParam);
}

// The variable starts at -1, so the test can tell a creation that was refused (0) from a procedure
// that never ran.
WindowHandle bornWhileDying = -1;
intptr_t BreedOnDestroy(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_DESTROY)
        bornWhileDying = CreateWindow("Recording", "", WS_CHILD, 0, 0, 0, 1, 1, window);
    return Recording(window, message, wParam, lParam);
}

TEST_F(Windows, ProceduresMayDestroyWindowsWhileTheyAreBeingDestroyed) {
    RegisterWindowClass("Reckless", DestroyParentOnDestroy, 0);
    WindowHandle parent = Top();
    WindowHandle reckless = CreateWindow("Reckless", "", WS_CHILD, 0, 0, 0, 5, 5, parent);
    WindowHandle sibling = Child(parent);
    ASSERT_NE(reckless, 0);

    // The call still reports success, even though the procedure took the parent and the sibling
    // down with the child.
    EXPECT_TRUE(DestroyWindow(reckless));
    EXPECT_EQ(destroyedFrom, reckless);
    EXPECT_FALSE(IsWindow(reckless));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(sibling));
    // A window being destroyed takes no new children.
    RegisterWindowClass("Breeder", BreedOnDestroy, 0);
    WindowHandle breeder = CreateWindow("Breeder", "", 0, 0, 0, 0, 1, 1, 0);
    EXPECT_TRUE(DestroyWindow(breeder));
    // CreateWindow returned 0 inside WM_DESTROY, so the dying window took no new child.
    EXPECT_EQ(bornWhileDying, 0);
}

TEST_F(Windows, PropertiesMapNamesToValuesPerWindow) {
    WindowHandle a = Top();
    WindowHandle b = Top();
    // Properties are keyed by name for each window. Setting an existing name overwrites the old
    // value instead of adding a second entry.
    EXPECT_TRUE(SetProp(a, "MX_WindowID", 1));
    EXPECT_TRUE(SetProp(a, "MX_WindowID", 7));  // replaces
    EXPECT_TRUE(SetProp(a, "other", 9));
    EXPECT_EQ(GetProp(a, "MX_WindowID"), 7);
    // Window b never had the property, so reading it gives 0.
    EXPECT_EQ(GetProp(b, "MX_WindowID"), 0);
    EXPECT_EQ(RemoveProp(a, "MX_WindowID"), 7);
    // RemoveProp returns the value it removed. Removing again finds nothing and gives 0, so a
    // stored value of 0 cannot be told apart from a missing one.
    EXPECT_EQ(RemoveProp(a, "MX_WindowID"), 0);
    EXPECT_EQ(GetProp(a, "other"), 9);
    // A null name is refused on set and reads as 0 on get. A handle that does not exist is refused
    // as well.
    EXPECT_FALSE(SetProp(a, nullptr, 1));
    EXPECT_FALSE(SetProp(a + 1000, "x", 1));
    EXPECT_EQ(GetProp(a, nullptr), 0);
}

TEST_F(Windows, TextIsCopiedWithinTheBuffer) {
    WindowHandle window = Top();
    EXPECT_TRUE(SetWindowText(window, "Rockhail"));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // With a 4-byte buffer, three characters and a terminator are written, and the count of
    // characters (3) is returned.
    EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Roc");
    // A one-byte buffer gets only the terminator.
    EXPECT_EQ(GetWindowText(window, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetWindowText(window, buffer, 0), 0);
    EXPECT_EQ(GetWindowText(window, nullptr, 10), 0);
    // Setting null text succeeds and leaves the window with empty text.
    EXPECT_TRUE(SetWindowText(window, nullptr));
    EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetWindowText(window + 1000, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 0);
}

// ---- Geometry ----

TEST_F(Windows, TheClientAreaIsTheOuterRectangleLessTheFrameOfTheStyle) {
    struct Case {
        uint32_t style;
        Rect insets;
    };
    // The insets are left, top, right and bottom. The literal 3 and 26 must agree with
    // headless::kFrameBorder and kFrameTop, because other tests compute the same offsets from
    // those constants.
    const Case cases[] = {
        {kCaption, {3, 26, 3, 3}},
        {WS_CAPTION | WS_THICKFRAME, {3, 26, 3, 3}},
        {WS_POPUP, {0, 0, 0, 0}},
        {WS_BORDER, {0, 0, 0, 0}},  // a border alone is not a caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Rect rect{0, 0, 640, 400};
        // For kCaption, the rectangle {0,0,640,400} grows to {-3,-26,643,403}, which is an outer
        // size of 646 by 429.
        ASSERT_TRUE(AdjustWindowRect(&rect, c.style, 0));
        EXPECT_TRUE(RectEq(rect, Rect{-c.insets.left, -c.insets.top, 640 + c.insets.right,
                                      400 + c.insets.bottom}));
        // A window of that outer size has exactly the asked-for client area.
        WindowHandle window = Top(c.style, 100, 50, rect.right - rect.left, rect.bottom - rect.top);
        EXPECT_TRUE(RectEq(ClientRectOf(window), Rect{0, 0, 640, 400}));
        EXPECT_TRUE(RectEq(WindowRectOf(window), Rect{100, 50, 100 + rect.right - rect.left,
                                                      50 + rect.bottom - rect.top}));
        Point origin{0, 0};
        ClientToScreen(window, &origin);
        // The client origin on screen is the window's corner plus the left and top insets. For
        // kCaption placed at (100,50) that is (103,76).
        EXPECT_EQ(origin.x, 100 + c.insets.left);
        EXPECT_EQ(origin.y, 50 + c.insets.top);
    }
    // A frame larger than the window leaves an empty client area, never a negative one.
    EXPECT_TRUE(RectEq(ClientRectOf(Top(kCaption, 0, 0, 4, 4)), Rect{0, 0, 0, 0}));
    EXPECT_FALSE(AdjustWindowRect(nullptr, kCaption, 0));
}

TEST_F(Windows, ChildrenLiveInTheirParentsClientCoordinates) {
    WindowHandle parent = Top(kCaption, 100, 50);
    WindowHandle child =
        CreateWindow("Recording", "", WS_CHILD | WS_CAPTION, 0, 5, 6, 20, 10, parent);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), 0);
    // This is where the parent's client area starts on screen. The child's position (5,6) is
    // measured from there.
    const int32_t clientLeft = 100 + headless::kFrameBorder, clientTop = 50 + headless::kFrameTop;
    EXPECT_TRUE(RectEq(WindowRectOf(child),
                       Rect{clientLeft + 5, clientTop + 6, clientLeft + 25, clientTop + 16}));
    // No frame for a child: its client area is its outer rectangle.
    EXPECT_TRUE(RectEq(ClientRectOf(child), Rect{0, 0, 20, 10}));

    MoveWindow(parent, 200, 80, 200, 100, false);
    // After the parent moves to x 200, the child's screen rectangle follows it without any call on
    // the child.
    EXPECT_EQ(WindowRectOf(child).left, 200 + headless::kFrameBorder + 5);

    Point points[2] = {{0, 0}, {-5, 7}};
    // Client point (0,0) of the child lands at its position (5,6) in the parent. Point (-5,7)
    // lands at (0,13).
    MapWindowPoints(child, parent, points, 2);
    EXPECT_EQ(points[0].x, 5);
    EXPECT_EQ(points[0].y, 6);
    EXPECT_EQ(points[1].x, 0);
    EXPECT_EQ(points[1].y, 13);
    Point p{0, 0};
    EXPECT_TRUE(ScreenToClient(child, &p));
    // Screen (0,0) maps to minus the child's screen corner, which is 200 + kFrameBorder + 5
    // across.
    EXPECT_EQ(p.x, -(200 + headless::kFrameBorder + 5));
    EXPECT_FALSE(ScreenToClient(child + 1000, &p));
}

TEST_F(Windows, TheSystemPlacesAWindowAskedForAtTheDefaultPosition) {
    // CW_USEDEFAULT in x lets the system choose the position, while the width of 200 is kept.
    WindowHandle window = Top(kCaption, CW_USEDEFAULT, 400);
    Rect rect = WindowRectOf(window);
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
    EXPECT_LT(rect.left, 1920 / 2);
    EXPECT_EQ(rect.right - rect.left, 200);
}

TEST_F(Windows, MoveWindowReportsTheClientAreaOnlyForWhatChanged) {
    struct Case {
        const char* name;
        int32_t x, y, width, height;
        std::vector<uint32_t> messages;
    };
    // Top starts at (10,20) with size 200 by 100. "nothing" repeats exactly that and must send no
    // message. "both" changes the position and the size at once and must send WM_MOVE before
    // WM_SIZE.
    const Case cases[] = {
        {"nothing", 10, 20, 200, 100, {}},
        {"move", 30, 40, 200, 100, {WM_MOVE}},
        {"size", 10, 20, 300, 150, {WM_SIZE}},
        {"both", 0, 0, 50, 60, {WM_MOVE, WM_SIZE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowHandle window = Top();
        seen.clear();
        EXPECT_TRUE(MoveWindow(window, c.x, c.y, c.width, c.height, false));
        std::vector<uint32_t> messages;
        for (const Seen& s : seen) messages.push_back(s.message);
        EXPECT_EQ(messages, c.messages);
        for (const Seen& s : seen) {
            if (s.message == WM_MOVE) {  // where the client area starts
                // WM_MOVE carries the client area's screen origin, not the outer corner. For the
                // "move" case that is MakeLong(30 + kFrameBorder, 40 + kFrameTop).
                EXPECT_EQ(s.lParam,
                          MakeLong(c.x + headless::kFrameBorder, c.y + headless::kFrameTop));
            }
            if (s.message == WM_SIZE) {
                EXPECT_EQ(s.wParam, SIZE_RESTORED);
                // WM_SIZE carries the client size. For the "size" case that is 300 - kFrameWidth
                // by 150 - kFrameHeight.
                EXPECT_EQ(s.lParam, MakeLong(c.width - kFrameWidth, c.height - kFrameHeight));
            }
        }
    }
    // A handle that was never created makes MoveWindow fail.
    EXPECT_FALSE(MoveWindow(12345, 0, 0, 1, 1, false));
}

TEST_F(Windows, MaximiseFillsTheDesktopMinimiseReportsSoAndRestoreGoesBack) {
    headless::SetDesktopSize(1024, 768);
    WindowHandle window = Top(kCaption | WS_VISIBLE);
    Rect normal = WindowRectOf(window);
    seen.clear();

    // Maximising sets WS_MAXIMIZE. The outer rectangle, frame included, then covers the whole 1024
    // by 768 desktop.
    EXPECT_TRUE(ShowWindow(window, SW_SHOWMAXIMIZED));
    EXPECT_TRUE(GetWindowStyle(window) & WS_MAXIMIZE);
    EXPECT_TRUE(RectEq(WindowRectOf(window), Rect{0, 0, 1024, 768}));
    std::vector<Seen> sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_MAXIMIZED);
    // The client size reported is the desktop less the frame.
    EXPECT_EQ(sizes[0].lParam, MakeLong(1024 - kFrameWidth, 768 - kFrameHeight));

    seen.clear();
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsMinimized(window));
    sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_MINIMIZED);
    // Minimising a window that is already minimised sends no second WM_SIZE.
    ShowWindow(window, SW_MINIMIZE);  // already: nothing more
    EXPECT_EQ(SeenOf(WM_SIZE).size(), 1u);

    seen.clear();
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsMinimized(window));
    EXPECT_FALSE(GetWindowStyle(window) & WS_MAXIMIZE);
    // Restoring returns to the rectangle the window had before it was maximised. The restore's
    // WM_SIZE carries that rectangle's client size.
    EXPECT_TRUE(RectEq(WindowRectOf(window), normal));
    sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(sizes[0].lParam, MakeLong(200 - kFrameWidth, 100 - kFrameHeight));
}

TEST_F(Windows, ShowingAndHidingTellTheWindowAndTheOutside) {
    WindowHandle top = Top();
    WindowHandle child = Child(top);
    WindowHandle popup = Top(WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(popup));
    // A child counts as visible only while its parent is visible, even if the child has WS_VISIBLE
    // itself.
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    // The desktop is told only of visible top-level windows. The hidden Top and its child do not
    // appear.
    EXPECT_EQ(headless::OutsideWindows(), std::vector<WindowHandle>{popup});

    seen.clear();
    // ShowWindow returns the previous visibility, so the first call gives false and the repeat
    // gives true.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(ShowWindow(top, SW_SHOW));  // already visible: no second WM_SHOWWINDOW
    // Only the real change sends WM_SHOWWINDOW, with wParam 1 for shown.
    EXPECT_EQ(SeenOf(WM_SHOWWINDOW), (std::vector<Seen>{{top, WM_SHOWWINDOW, 1, 0}}));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(headless::OutsideWindows(), (std::vector<WindowHandle>{top, popup}));

    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    DestroyWindow(popup);
    // Hiding top and destroying popup leave the desktop with no windows of ours.
    EXPECT_TRUE(headless::OutsideWindows().empty());
}

TEST_F(Windows, EnablingReportsThePreviousStateAndSendsOnlyOnAChange) {
    WindowHandle window = Top();
    // EnableWindow returns whether the window was disabled before the call. Enabling a window that
    // is already enabled therefore gives false and sends nothing.
    EXPECT_FALSE(EnableWindow(window, true));
    EXPECT_TRUE(SeenOf(WM_ENABLE).empty());
    EXPECT_FALSE(EnableWindow(window, false));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, false));
    EXPECT_TRUE(EnableWindow(window, true));
    // WM_ENABLE is sent once for each real change: wParam 0 when disabled and 1 when enabled
    // again.
    EXPECT_EQ(SeenOf(WM_ENABLE),
              (std::vector<Seen>{{window, WM_ENABLE, 0, 0}, {window, WM_ENABLE, 1, 0}}));
    // A handle that does not exist counts as not enabled.
    EXPECT_FALSE(IsWindowEnabled(window + 1000));
}

TEST_F(Windows, SystemMetricsFollowTheDesktop) {
    headless::SetDesktopSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 800);
    // The largest size a window can be tracked to is the desktop plus the frame, so a maximised
    // client area can fill the whole screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), 800 + kFrameWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), 600 + kFrameHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXMINTRACK), 112);
    EXPECT_EQ(GetSystemMetrics(SM_CYMINTRACK), 27);
    // An unknown metric index gives 0.
    EXPECT_EQ(GetSystemMetrics(-1), 0);
}

// ---- Enumeration ----

bool Collect(WindowHandle window, intptr_t user) {
    auto* out = reinterpret_cast<std::vector<WindowHandle>*>(user);
    out->push_back(window);
    // The callback stops the enumeration after 100 windows in case it never ends on its own.
    return out->size() < 100;
}

bool StopAtTwo(WindowHandle window, intptr_t user) {
    auto* out = reinterpret_cast<std::vector<WindowHandle>*>(user);
    out->push_back(window);
    // Returning false after the second window must end the enumeration at once.
    return out->size() < 2;
}

TEST_F(Windows, ChildrenAreEnumeratedDepthFirstInCreationOrder) {
    WindowHandle parent = Top();
    WindowHandle a = Child(parent);
    WindowHandle a1 = Child(a);
    WindowHandle b = Child(parent);
    WindowHandle a2 = Child(a);
    std::vector<WindowHandle> order;
    EnumChildWindows(parent, Collect, reinterpret_cast<intptr_t>(&order));
    // The order is depth first: a2 was created after b, yet it is listed under a, before b.
    EXPECT_EQ(order, (std::vector<WindowHandle>{a, a1, a2, b}));
    order.clear();
    EnumChildWindows(parent, StopAtTwo, reinterpret_cast<intptr_t>(&order));
    EXPECT_EQ(order.size(), 2u);

    EXPECT_TRUE(IsChild(parent, a2));
    EXPECT_FALSE(IsChild(a2, parent));
    // IsChild also looks through grandchildren, but it only follows the parent chain. A sibling's
    // child is not counted, and neither is anything under window 0.
    EXPECT_FALSE(IsChild(b, a1));
    EXPECT_FALSE(IsChild(0, a1));
}

TEST_F(Windows, TopLevelWindowsAreEnumeratedLastActivatedFirst) {
    WindowHandle a = Top();
    WindowHandle b = Top();
    WindowHandle c = Top();
    Child(a);  // children are not top-level
    SetActiveWindow(b);
    std::vector<WindowHandle> order;
    EnumWindows(Collect, reinterpret_cast<intptr_t>(&order));
    // The window activated last comes first. The rest follow in creation order, and a's child is
    // left out.
    EXPECT_EQ(order, (std::vector<WindowHandle>{b, a, c}));
}

// ---- The queue ----

TEST_F(Windows, PostedMessagesComeOutInOrderAndSentOnesAtOnce) {
    WindowHandle window = Top();
    headless::SetTickCount(500);
    // A posted message takes its time from the virtual tick count at the moment of posting, so
    // this one is stamped 500.
    EXPECT_TRUE(PostMessage(window, WM_USER, 1, 2));
    headless::SetTickCount(600);
    EXPECT_TRUE(PostMessage(0, WM_USER + 1, 3, 4));
    seen.clear();
    // SendMessage calls the procedure at once, bypassing the queue, and returns its result.
    // DefWindowProc answers WM_ERASEBKGND with 1.
    EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, 0, 0), 1);  // the default's answer
    EXPECT_EQ(seen.size(), 1u);
    // A send to a window that does not exist returns 0.
    EXPECT_EQ(SendMessage(window + 1000, WM_USER, 0, 0), 0);

    Message message{};
    // Passing false only looks at the message. The true call that follows takes that same message.
    ASSERT_TRUE(PeekMessage(&message, false));
    ASSERT_TRUE(PeekMessage(&message, true));  // the same one, now taken
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_EQ(message.time, 500u);
    seen.clear();
    DispatchMessage(&message);
    EXPECT_EQ(seen, (std::vector<Seen>{{window, WM_USER, 1, 2}}));

    ASSERT_TRUE(GetMessage(&message));
    EXPECT_EQ(message.window, 0);
    EXPECT_EQ(message.lParam, 4);
    // Dispatching a message for window 0 calls no procedure and returns 0.
    EXPECT_EQ(DispatchMessage(&message), 0);  // a thread message goes to no procedure
    EXPECT_FALSE(PeekMessage(&message, true));
    EXPECT_FALSE(PeekMessage(nullptr, true));

    PostMessage(0, WM_QUIT, 0, 0);
    // GetMessage returns false for WM_QUIT but still fills in the message, which is how a loop
    // sees that it should end.
    EXPECT_FALSE(GetMessage(&message));
    EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(Windows, WaitingRunsOnVirtualTimeAndEndsWhenTheOutsidePostsSomething) {
    WindowHandle window = Top();
    // A zero time-out waits for nothing and leaves the virtual clock alone. A time-out of 20 with
    // nothing arriving moves the clock by the whole 20.
    EXPECT_FALSE(WaitMessage(0));
    EXPECT_EQ(platform::TickCount(), 0u);
    EXPECT_FALSE(WaitMessage(20));  // nothing comes: the whole time-out passes
    EXPECT_EQ(platform::TickCount(), 20u);

    // From now on the outside delivers a message 10 ms into any wait.
    std::vector<int32_t> waits;
    // The hook is called with 0 for a plain pump and with the time-out for a real wait. It
    // advances the clock by 10 and posts the wait it was given, so the test can see which wait
    // delivered the message.
    headless::SetPumpHook([&](int32_t wait) {
        waits.push_back(wait);
        if (wait == 0) return;
        headless::AdvanceClocks(10);
        PostMessage(window, WM_USER, static_cast<uintptr_t>(wait), 0);
    });
    // WaitMessage pumped first (0), found nothing, then waited with 100. The hook's message
    // arrived at 20 + 10 = 30.
    EXPECT_TRUE(WaitMessage(100));
    EXPECT_EQ(platform::TickCount(), 30u);
    EXPECT_EQ(waits, (std::vector<int32_t>{0, 100}));  // a pump first, a wait only on nothing
    EXPECT_TRUE(WaitMessage(100));                     // still there: waiting takes nothing
    EXPECT_EQ(platform::TickCount(), 30u);

    Message message{};
    ASSERT_TRUE(GetMessage(&message));
    EXPECT_EQ(message.wParam, 100u);
    // With nothing queued, GetMessage waits without limit. The hook sees -1 and posts it, and -1
    // arrives as the wParam.
    ASSERT_TRUE(GetMessage(&message));  // blocks until the outside delivers
    EXPECT_EQ(message.wParam, uintptr_t(-1));
    EXPECT_EQ(waits.back(), -1);
}

TEST(WindowsDeathTest, WaitingWithoutLimitForNothingStopsLoudly) {
    // The "threadsafe" style runs each death statement in a freshly started copy of the test
    // binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This is not a fixture test, so it resets the windows itself.
    headless::ResetWindows();
    Message message{};
    // With nothing queued and no pump hook installed, a wait without limit could never end, so
    // both calls must abort with this text.
    EXPECT_DEATH(GetMessage(&message), "waits for a message without limit");
    EXPECT_DEATH(WaitMessage(-1), "waits for a message without limit");
}

// ---- Painting and the default procedure ----

TEST_F(Windows, PaintIsMadeUpWhenTheQueueIsEmptyAndRepeatsUntilValidated) {
    WindowHandle window = Top(kCaption | WS_VISIBLE);
    ASSERT_TRUE(ValidateRect(window));  // showing asks for a paint; start clean
    WindowHandle hidden = Top();
    // The hidden window is invalidated, yet no WM_PAINT comes out for it.
    InvalidateRect(hidden, true);
    Message message{};
    EXPECT_FALSE(PeekMessage(&message, true));  // hidden windows are not painted

    // Passing false invalidates the window without asking for an erase.
    InvalidateRect(window, false);
    PostMessage(window, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&message, true));
    EXPECT_EQ(message.message, WM_USER);  // posted messages go first
    ASSERT_TRUE(PeekMessage(&message, true));
    // WM_PAINT is made up only once the posted messages are exhausted.
    EXPECT_EQ(message.message, WM_PAINT);
    ASSERT_TRUE(PeekMessage(&message, true));  // taking it does not validate
    // Taking WM_PAINT does not validate the window, so it comes out again until a procedure
    // validates it.
    EXPECT_EQ(message.message, WM_PAINT);

    seen.clear();
    // The message is recorded before DefWindowProc runs. With no erase requested, DefWindowProc
    // sends nothing else.
    DispatchMessage(&message);  // the default procedure validates, without erasing
    EXPECT_EQ(seen, (std::vector<Seen>{{window, WM_PAINT, 0, 0}}));
    EXPECT_FALSE(PeekMessage(&message, true));

    // With erase, the paint bracket erases first; showing a window asks for both.
    InvalidateRect(window, true);
    WindowHandle shown = Top();
    ShowWindow(shown, SW_SHOW);
    seen.clear();
    EXPECT_EQ(DrainAndDispatch(), (std::vector<uint32_t>{WM_PAINT, WM_PAINT}));
    std::vector<uint32_t> handled;
    for (const Seen& s : seen) handled.push_back(s.message);
    // Each WM_PAINT is recorded before the default procedure handles it. Because both paints asked
    // for an erase, each is followed by WM_ERASEBKGND.
    EXPECT_EQ(handled, (std::vector<uint32_t>{WM_PAINT, WM_ERASEBKGND, WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(Windows, TheDefaultProcedureClosesThroughCloseAndDestroys) {
    WindowHandle window = Top();
    seen.clear();
    // The low four bits of a system command do not matter.
    EXPECT_EQ(DefWindowProc(window, WM_SYSCOMMAND, SC_CLOSE | 2, 0), 0);
    std::vector<uint32_t> handled;
    for (const Seen& s : seen) handled.push_back(s.message);
    EXPECT_EQ(handled, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));

    WindowHandle other = Top();
    // SC_SIZE and SC_MOVE return 0 here and leave the window where it is.
    EXPECT_EQ(DefWindowProc(other, WM_SYSCOMMAND, SC_SIZE, 0), 0);  // starts nothing
    EXPECT_EQ(DefWindowProc(other, WM_SYSCOMMAND, SC_MOVE, 0), 0);
    EXPECT_EQ(DefWindowProc(other, WM_ERASEBKGND, 0, 0), 1);
    // Messages the default procedure does not handle are answered with 0.
    EXPECT_EQ(DefWindowProc(other, WM_USER, 1, 1), 0);
    EXPECT_TRUE(IsWindow(other));
}

// ---- Subclassing ----

WindowProc previousProcedure = nullptr;
intptr_t Subclass(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The subclass answers WM_USER itself, so Recording never sees it. Everything else is passed
    // on with wParam raised by 100, which shows that the subclass can change what the previous
    // procedure receives.
    if (message == WM_USER) return 42;  // taken here
    return CallWindowProc(previousProcedure, window, message, wParam + 100, lParam);
}

TEST_F(Windows, ASubclassSeesMessagesFirstAndCallsThroughToThePreviousProcedure) {
    WindowHandle window = Top();
    previousProcedure = SetWindowProc(window, Subclass);
    // SetWindowProc returns the procedure it replaced. The subclass needs that value to call
    // through.
    EXPECT_EQ(previousProcedure, &Recording);
    EXPECT_EQ(GetWindowProc(window), &Subclass);
    seen.clear();
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    // The WM_ERASEBKGND sent with wParam 1 reaches Recording as 101. The 1 that comes back is the
    // default procedure's answer, passed up through both procedures.
    EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, 1, 0), 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{window, WM_ERASEBKGND, 101, 0}}));
    // Only the one window is subclassed.
    EXPECT_EQ(GetWindowProc(Top()), &Recording);
    // A null procedure is refused: the call returns null and the subclass stays in place.
    EXPECT_EQ(SetWindowProc(window, nullptr), nullptr);
    EXPECT_EQ(GetWindowProc(window), &Subclass);
    // Calling through a null procedure returns 0.
    EXPECT_EQ(CallWindowProc(nullptr, window, WM_USER, 0, 0), 0);
}

// ---- Activation, focus, capture ----

TEST_F(Windows, ActivationTellsTheOldWindowFirstAndTheForegroundFollows) {
    WindowHandle a = Top(kCaption | WS_VISIBLE);  // showing activates
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // Showing the first window activates it. It receives WM_ACTIVATE with WA_ACTIVE and 0 as the
    // previous window.
    EXPECT_EQ(SeenOf(WM_ACTIVATE), (std::vector<Seen>{{a, WM_ACTIVATE, WA_ACTIVE, 0}}));

    WindowHandle b = Top();
    WindowHandle bChild = Child(b);
    seen.clear();
    // The call returns the previously active window. WM_ACTIVATE goes to the old window first,
    // with the new window in lParam, then to the new window, with the old one in lParam.
    EXPECT_EQ(SetActiveWindow(bChild), a);  // a child activates its top-level window
    EXPECT_EQ(SeenOf(WM_ACTIVATE), (std::vector<Seen>{{a, WM_ACTIVATE, WA_INACTIVE, b},
                                                      {b, WM_ACTIVATE, WA_ACTIVE, a}}));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    seen.clear();
    // Activating the window that is already active sends no message.
    SetActiveWindow(b);  // no change, no message
    EXPECT_TRUE(SeenOf(WM_ACTIVATE).empty());

    // The desktop takes its focus away, and gives it back.
    headless::GiveDesktopFocus(0);
    EXPECT_EQ(SeenOf(WM_ACTIVATE), (std::vector<Seen>{{b, WM_ACTIVATE, WA_INACTIVE, 0}}));
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetForegroundWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
    seen.clear();
    headless::GiveDesktopFocus(a);
    EXPECT_EQ(SeenOf(WM_ACTIVATE), (std::vector<Seen>{{a, WM_ACTIVATE, WA_ACTIVE, 0}}));
    EXPECT_EQ(GetForegroundWindow(), a);
}

TEST_F(Windows, AnotherProgramInTheForegroundKeepsOurWindowsBehind) {
    WindowHandle ours = Top(kCaption | WS_VISIBLE);
    // The other program's window is visible but runs on another thread and in another process.
    WindowHandle other = headless::CreateOtherProgramWindow("elsewhere");
    ASSERT_NE(other, 0);
    EXPECT_EQ(GetActiveWindow(), ours);  // making it activated nothing
    EXPECT_TRUE(IsWindowVisible(other));
    EXPECT_NE(GetWindowThreadId(other), CurrentThreadId());
    EXPECT_NE(GetWindowProcessId(other), CurrentProcessId());
    EXPECT_EQ(GetWindowProcessId(ours), CurrentProcessId());
    // A window of another program cannot be activated: the call returns 0 and leaves ours active.
    EXPECT_EQ(SetActiveWindow(other), 0);  // not ours to activate
    EXPECT_EQ(GetActiveWindow(), ours);

    seen.clear();
    // Focus given to the other program deactivates ours with lParam 0, and our active window
    // becomes 0.
    headless::GiveDesktopFocus(other);
    EXPECT_EQ(GetForegroundWindow(), other);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(SeenOf(WM_ACTIVATE), (std::vector<Seen>{{ours, WM_ACTIVATE, WA_INACTIVE, 0}}));

    // A window shown now becomes active in the program but not the foreground.
    WindowHandle late = Top(kCaption | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), late);
    EXPECT_EQ(GetForegroundWindow(), other);
    // SetForegroundWindow brings our window forward and makes it active again.
    EXPECT_TRUE(SetForegroundWindow(ours));
    EXPECT_EQ(GetForegroundWindow(), ours);
    EXPECT_EQ(GetActiveWindow(), ours);
}

TEST_F(Windows, FocusMovesWithKillFocusFirstAndActivatesItsWindow) {
    WindowHandle a = Top(kCaption | WS_VISIBLE);
    WindowHandle b = Top();
    WindowHandle child = Child(b);
    seen.clear();
    // SetFocus returns the previous focus. Because the child is in b's family, the call also
    // activates b.
    EXPECT_EQ(SetFocus(child), a);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), child);
    // WM_KILLFOCUS goes to the old focus, naming the new one in wParam. WM_SETFOCUS goes to the
    // new focus, naming the old one.
    EXPECT_EQ(SeenOf(WM_KILLFOCUS), (std::vector<Seen>{{a, WM_KILLFOCUS, uintptr_t(child), 0}}));
    EXPECT_EQ(SeenOf(WM_SETFOCUS), (std::vector<Seen>{{child, WM_SETFOCUS, uintptr_t(a), 0}}));
    // Activating its window again leaves the focus in the child.
    SetActiveWindow(a);
    SetActiveWindow(b);
    EXPECT_EQ(GetFocus(), b);  // it left b's family while a was active
    SetFocus(child);
    SetActiveWindow(b);
    EXPECT_EQ(GetFocus(), child);
    // A handle that does not exist cannot take the focus. The call returns 0 and the focus stays
    // with the child.
    EXPECT_EQ(SetFocus(child + 1000), 0);
    EXPECT_EQ(GetFocus(), child);
}

TEST_F(Windows, CaptureTellsTheLoserWhoTookIt) {
    WindowHandle a = Top();
    WindowHandle b = Top();
    // With nothing captured before, SetCapture returns 0.
    EXPECT_EQ(SetCapture(a), 0);
    seen.clear();
    EXPECT_EQ(SetCapture(b), a);
    // The window losing the capture receives WM_CAPTURECHANGED, with the new holder in lParam.
    EXPECT_EQ(SeenOf(WM_CAPTURECHANGED), (std::vector<Seen>{{a, WM_CAPTURECHANGED, 0, b}}));
    seen.clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SeenOf(WM_CAPTURECHANGED), (std::vector<Seen>{{b, WM_CAPTURECHANGED, 0, 0}}));
    // Releasing when nothing is held still succeeds, but sends no WM_CAPTURECHANGED.
    EXPECT_TRUE(ReleaseCapture());  // nothing held: nothing sent
    EXPECT_EQ(SeenOf(WM_CAPTURECHANGED).size(), 1u);
}

TEST_F(Windows, DestroyingAWindowReleasesWhatItHeld) {
    WindowHandle window = Top(kCaption | WS_VISIBLE);
    WindowHandle child = Child(window);
    SetFocus(child);
    SetCapture(child);
    seen.clear();
    DestroyWindow(window);
    // The capture holder hears of its loss before it goes.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (Seen{child, WM_CAPTURECHANGED, 0, 0}));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), 0);
    // The destroyed window was both the active and the foreground window, and nothing else is
    // shown, so both become 0.
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetForegroundWindow(), 0);
}

// ---- Keys and accelerators ----

// Posts and takes a key message, as a retrieval would.
void Key(uint32_t message, int32_t virtualKey) {
    // Key state changes only when a key message is taken from the queue. Posting the message and
    // removing it at once makes the state follow immediately.
    PostMessage(0, message, static_cast<uintptr_t>(virtualKey), 0);
    Message taken{};
    PeekMessage(&taken, true);
}

TEST_F(Windows, KeyStateFollowsTheKeyMessagesAsTheyAreTaken) {
    PostMessage(0, WM_KEYDOWN, VK_LSHIFT, 0);
    Message message{};
    // A peek that leaves the message in the queue does not change any key state.
    PeekMessage(&message, false);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);  // looked at, not taken
    PeekMessage(&message, true);
    // A key that is down reads as negative. Left shift also sets the generic shift key.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_RSHIFT), 0);
    Key(WM_KEYDOWN, VK_RSHIFT);
    Key(WM_KEYUP, VK_LSHIFT);
    // Releasing left shift keeps the generic shift down while right shift is still held.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);  // the right one is still down
    // Releasing the generic shift clears both sides.
    Key(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_RSHIFT), 0);

    // Right Alt, pressed with the system-key messages, sets the generic VK_MENU.
    Key(WM_SYSKEYDOWN, VK_RMENU);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    Key(WM_SYSKEYUP, VK_RMENU);
    // Mouse button messages drive the button keys in the same way.
    Key(WM_LBUTTONDOWN, 0);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    Key(WM_LBUTTONUP, 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
    // Key codes outside 0 to 255 read as 0.
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(256), 0);
}

TEST_F(Windows, AnAcceleratorMatchesItsKeyWithExactlyItsModifiers) {
    // Entries one and two share VK_TAB and differ only by FSHIFT. The third lacks FVIRTKEY, so it
    // is matched against characters and never against a key-down.
    const Accelerator entries[] = {
        {FVIRTKEY | FNOINVERT, VK_TAB, 1212},
        {FVIRTKEY | FNOINVERT | FSHIFT, VK_TAB, 1213},
        {FNOINVERT, 'A', 7},  // a character entry: never a key-down
    };
    // The table is created from three entries.
    AcceleratorTable table = CreateAcceleratorTable(entries, 3);
    ASSERT_NE(table, 0);
    WindowHandle window = Top();

    struct Case {
        const char* name;
        std::vector<int32_t> held;
        uint32_t message;
        uintptr_t key;
        intptr_t command;  // 0: no match
    };
    const Case cases[] = {
        {"tab", {}, WM_KEYDOWN, VK_TAB, 1212},
        {"shift tab", {VK_LSHIFT}, WM_KEYDOWN, VK_TAB, 1213},
        {"control tab", {VK_CONTROL}, WM_KEYDOWN, VK_TAB, 0},
        {"shift control tab", {VK_SHIFT, VK_RCONTROL}, WM_KEYDOWN, VK_TAB, 0},
        {"alt tab", {VK_MENU}, WM_SYSKEYDOWN, VK_TAB, 0},
        {"tab released", {}, WM_KEYUP, VK_TAB, 0},
        {"character", {}, WM_KEYDOWN, 'A', 0},
        {"other key", {}, WM_KEYDOWN, VK_RETURN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The held modifiers are pressed through the queue so that the key state is what the
        // translation sees. They are released after each case so that nothing leaks into the next
        // one.
        for (int32_t key : c.held) Key(WM_KEYDOWN, key);
        seen.clear();
        Message message{window, c.message, c.key, 0, 0};
        // A match sends WM_COMMAND at once and returns true. Control, Alt, a released key or an
        // extra modifier prevents the match, because the modifiers held must be exactly the
        // entry's.
        EXPECT_EQ(TranslateAccelerator(window, table, &message), c.command != 0);
        std::vector<Seen> expected;
        if (c.command)
            expected.push_back({window, WM_COMMAND, uintptr_t(c.command) | (1u << 16), 0});
        EXPECT_EQ(seen, expected);
        for (int32_t key : c.held) Key(WM_KEYUP, key);
    }
    Message tab{window, WM_KEYDOWN, VK_TAB, 0, 0};
    // A handle that does not exist, or a null message, translates nothing.
    EXPECT_FALSE(TranslateAccelerator(window + 1000, table, &tab));
    EXPECT_FALSE(TranslateAccelerator(window, table, nullptr));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // A table can be destroyed only once. After that it matches nothing.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(TranslateAccelerator(window, table, &tab));
    // A table with no entries, or with a null entry array, is not created.
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), 0);
    EXPECT_EQ(CreateAcceleratorTable(nullptr, 1), 0);
    // TranslateMessage returns true for a key-down and false for other messages.
    EXPECT_TRUE(TranslateMessage(&tab));
    Message other{window, WM_USER, 0, 0, 0};
    EXPECT_FALSE(TranslateMessage(&other));
}

// ---- Message box and cursor ----

TEST_F(Windows, AMessageBoxIsAnsweredFromTheQueueWhileTheHookLooksOn) {
    WindowHandle owner = Top(kCaption | WS_VISIBLE);
    bool enabledWhileUp = true;
    // The hook runs while the box is up, so it sees the owner in the state it has during the box.
    headless::SetMessageBoxHook([&] { enabledWhileUp = IsWindowEnabled(owner); });
    // Answers are queued and each box takes the next one. When the queue is empty, the box falls
    // back to its default button.
    headless::QueueMessageBoxAnswer(IDNO);
    EnableWindow(owner, false);
    EXPECT_EQ(MessageBox(owner, "Do you want to switch to full screen mode?",
                         "Fullscreen / Windowed", MB_YESNO),
              IDNO);
    EXPECT_FALSE(enabledWhileUp);
    headless::MessageBoxRecord box = headless::LastMessageBox();
    EXPECT_EQ(box.owner, owner);
    EXPECT_EQ(box.text, "Do you want to switch to full screen mode?");
    EXPECT_EQ(box.title, "Fullscreen / Windowed");
    EXPECT_EQ(box.flags, MB_YESNO);

    // Nothing queued: the default button, as Return would pick it.
    const std::pair<uint32_t, int32_t> firstButtons[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNO, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE, IDCANCEL},
        {MB_YESNOCANCEL | 0x200, IDCANCEL},
    };
    for (auto [flags, answer] : firstButtons) EXPECT_EQ(MessageBox(0, "", "", flags), answer);

    // A set of buttons that does not exist shows no box; a gone owner is none.
    int32_t shown = headless::MessageBoxCount();
    // A button set that does not exist returns 0 and does not count as a shown box.
    EXPECT_EQ(MessageBox(0, "t", "x", 7), 0);
    EXPECT_EQ(headless::MessageBoxCount(), shown);
    DestroyWindow(owner);
    // A destroyed owner is recorded as 0, and null text is recorded as an empty string.
    EXPECT_EQ(MessageBox(owner, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(headless::LastMessageBox().owner, 0);
    EXPECT_EQ(headless::LastMessageBox().text, "");
}

TEST_F(Windows, TheCursorCountsShowsStaysInItsClipAndTellsTheOutside) {
    // ShowCursor returns the new display count. The cursor is visible only while the count is 0 or
    // more.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(headless::Cursor().visible);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(headless::Cursor().visible);
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(headless::Cursor().visible);
    // Two hides followed by two shows bring the count back to exactly 0.
    EXPECT_EQ(headless::Cursor().displayCount, 0);

    const Rect clip{100, 100, 740, 500};
    SetCursorPos(10, 10);
    // Clipping pulls a cursor at (10,10) to the nearest point inside, (100,100).
    EXPECT_TRUE(ClipCursor(&clip));
    Point p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 100);  // pulled inside
    EXPECT_EQ(p.y, 100);
    SetCursorPos(5000, 450);
    GetCursorPos(&p);
    // The clip's right and bottom edges are exclusive, so with right at 740, x 5000 is clamped to
    // 739.
    EXPECT_EQ(p.x, 739);  // the right edge is outside
    EXPECT_EQ(p.y, 450);
    headless::CursorView outside = headless::Cursor();
    EXPECT_TRUE(outside.confined);
    EXPECT_TRUE(RectEq(outside.clip, clip));
    EXPECT_EQ(outside.position.x, 739);

    EXPECT_TRUE(ClipCursor(nullptr));
    EXPECT_FALSE(headless::Cursor().confined);
    // With no clip, a position off the desktop is clamped back onto it rather than refused.
    SetCursorPos(-5, 99999);  // still on the desktop
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1079);
    EXPECT_FALSE(GetCursorPos(nullptr));

    // SetCursor returns the previous shape. The starting shape is IDC_ARROW.
    EXPECT_EQ(SetCursor(IDC_SIZEALL), IDC_ARROW);
    EXPECT_EQ(SetCursor(IDC_ARROW), IDC_SIZEALL);
    EXPECT_EQ(headless::Cursor().shape, IDC_ARROW);
}

TEST_F(Windows, TheOutsideHearsOfTheCursorOnlyWhatChanged) {
    static const Rect clip{100, 100, 740, 500};
    static const Rect other{100, 100, 741, 500};
    struct Step {
        const char* what;
        void (*step)();
        int32_t moves, confinements;  // what the outside is told
    };
    // This is a static so that the captureless lambdas below, which must convert to plain function
    // pointers, can still reach it. The "another" step changes it for the steps that follow.
    static const Rect* rect;
    rect = &clip;
    // `moves` counts position reports to the desktop and `confinements` counts clip reports. Each
    // should change only when the value it reports differs from the last report.
    const Step steps[] = {
        {"first move", [] { SetCursorPos(200, 200); }, 1, 0},
        {"same place", [] { SetCursorPos(200, 200); }, 0, 0},
        {"elsewhere", [] { SetCursorPos(201, 200); }, 1, 0},
        {"reported where it is put",
         [] {
             // The desktop has reported the cursor at (300,300), so setting that same place tells
             // it nothing.
             DesktopCursorMoved(Point{300, 300});
             SetCursorPos(300, 300);
         },
         0, 0},
        {"gone off the windows",
         [] {
             // Once the cursor has left the windows, the next set is reported even though the
             // position is unchanged.
             DesktopCursorLeft();
             SetCursorPos(300, 300);
         },
         1, 0},
        {"confined", [] { ClipCursor(rect); }, 0, 1},
        {"same confinement", [] { ClipCursor(rect); }, 0, 0},
        {"another",
         [] {
             rect = &other;
             ClipCursor(rect);
         },
         0, 1},
        {"freed", [] { ClipCursor(nullptr); }, 0, 1},
        {"freed again", [] { ClipCursor(nullptr); }, 0, 0},
        {"confined from outside",
         [] {
             // Two moves are reported: the set to (10,10), then the pull into the clip. The clip
             // is `other`, because the "another" step changed `rect`.
             SetCursorPos(10, 10);
             ClipCursor(rect);
         },
         2, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        headless::CursorView before = headless::Cursor();
        step.step();
        EXPECT_EQ(headless::Cursor().moves - before.moves, step.moves);
        EXPECT_EQ(headless::Cursor().confinements - before.confinements, step.confinements);
    }
    Point p{};
    GetCursorPos(&p);
    // The last confinement pulled the cursor from x 10 to the clip's left edge, 100, and the
    // desktop's view agrees.
    EXPECT_EQ(p.x, 100);  // pulled inside by the last confinement
    EXPECT_EQ(headless::Cursor().position.x, 100);
}

TEST_F(Windows, ResetForgetsEverythingWithoutCallingAnyProcedure) {
    WindowHandle window = Top(kCaption | WS_VISIBLE);
    // Key state, the queue, the cursor count, a queued box answer and a visible active window are
    // all set up before the reset.
    Key(WM_KEYDOWN, VK_SHIFT);
    ASSERT_LT(GetKeyState(VK_SHIFT), 0);
    PostMessage(window, WM_USER, 0, 0);
    ShowCursor(false);
    headless::QueueMessageBoxAnswer(IDNO);
    seen.clear();
    headless::ResetWindows();
    // Resetting calls no procedure, so not even WM_DESTROY is recorded.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindowClassRegistered("Recording"));
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(headless::Cursor().displayCount, 0);
    EXPECT_TRUE(headless::Cursor().visible);
    // The queued IDNO was dropped by the reset. A YES/NO box falls back to its default answer,
    // IDYES.
    EXPECT_EQ(MessageBox(0, "", "", MB_YESNO), IDYES);
    Message message{};
    EXPECT_FALSE(PeekMessage(&message, true));
}

}  // namespace
