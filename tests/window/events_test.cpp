// The event table: queued, immediate and raw events, and what the window
// procedure hands to hooks, brushes and controls.
#include <algorithm>
#include <vector>

#include "platform/system/system.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/objects.h"
#include "tests/window/window_fixture.h"

namespace {

using platform::WindowHandle;

TEST_F(WindowTest, RepeatsOfTheLastQueuedEventAreDropped) {
    WindowHandle window = Open(0);
    // Two identical moves in a row produce a single WindowMovedEvent.
    platform::SendMessage(window, platform::WM_MOVE, 0, 0);
    platform::SendMessage(window, platform::WM_MOVE, 0, 0);
    EXPECT_EQ(Events(), Codes{WindowMovedEvent});
    // EventWindow gives the number passed to Open, not the handle.
    EXPECT_EQ(EventWindow(), 0);

    platform::SendMessage(window, platform::WM_SIZE, platform::SIZE_RESTORED, 0);
    platform::SendMessage(window, platform::WM_MOVE, 0, 0);
    // Sized, moved, sized are all kept: each differs from the event queued just before it, and
    // that is the only one compared.
    platform::SendMessage(window, platform::WM_SIZE, platform::SIZE_RESTORED, 0);
    EXPECT_EQ(Events(), (Codes{WindowSizedEvent, WindowMovedEvent, WindowSizedEvent}));

    // The same event of another window is no repeat.
    WindowHandle other = Open(1);
    platform::SendMessage(window, platform::WM_MOVE, 0, 0);
    // The events are retrieved in posting order, each with its own window number.
    platform::SendMessage(other, platform::WM_MOVE, 0, 0);
    EXPECT_EQ(PollWindowEvent(), WindowMovedEvent);
    EXPECT_EQ(EventWindow(), 0);
    EXPECT_EQ(PollWindowEvent(), WindowMovedEvent);
    EXPECT_EQ(EventWindow(), 1);
}

TEST_F(WindowTest, CloseButtonGivesTheRawMessageThenTheCloseEvent) {
    WindowHandle window = Open(0);
    platform::PostMessage(window, platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    // The raw WM_SYSCOMMAND comes first and carries SC_CLOSE in its wParam. The close event queued
    // while handling it follows.
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_SYSCOMMAND));
    EXPECT_EQ(EventWParam(), platform::SC_CLOSE);
    EXPECT_EQ(PollWindowEvent(), WindowClosedEvent);
    EXPECT_EQ(EventWindow(), 0);
    EXPECT_EQ(PollWindowEvent(), 0);
    // Reporting a close does not destroy the window.
    EXPECT_TRUE(platform::IsWindow(window));  // the program decides

    // A posted close is reported twice: raw, then from the queue.
    platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(Events(), (Codes{WindowClosedEvent, WindowClosedEvent}));
    EXPECT_TRUE(platform::IsWindow(window));
}

TEST_F(WindowTest, PaintIsReportedRawThenAsARedraw) {
    WindowHandle window = Open(0);
    platform::InvalidateRect(window, true);
    // The paint message is reported under its own number before the queued redraw.
    EXPECT_EQ(Events(), (Codes{static_cast<int32_t>(platform::WM_PAINT), RedrawEvent}));
}

TEST_F(WindowTest, ActivationIsQueuedAndDeactivationIsNot) {
    WindowHandle first = Open(0);
    Open(1);
    // Activating window 0 while window 1 is open queues one activation event, for window 0.
    platform::SetActiveWindow(first);
    EXPECT_EQ(Events(), Codes{WindowActivatedEvent});
    EXPECT_EQ(EventWindow(), 0);
    // Deactivating everything queues nothing.
    platform::SetActiveWindow(0);
    EXPECT_EQ(Events(), Codes{});
}

TEST_F(WindowTest, MinimisingGivesNoSizeEvent) {
    WindowHandle window = Open(0);
    platform::ShowWindow(window, platform::SW_MINIMIZE);
    // Minimising may produce other codes, but never a sized event.
    for (int32_t code : Events()) EXPECT_NE(code, WindowSizedEvent);
    platform::ShowWindow(window, platform::SW_RESTORE);
    Codes restored = Events();
    // Restoring must produce at least one sized event.
    EXPECT_NE(std::find(restored.begin(), restored.end(), WindowSizedEvent), restored.end());
}

TEST_F(WindowTest, RetrievalWaitsOnlyAsLongAsAsked) {
    Open(0);
    // The headless clock only moves when a retrieval waits.
    uint32_t start = platform::TickCount();
    EXPECT_EQ(PollWindowEvent(), 0);
    EXPECT_EQ(platform::TickCount(), start);  // at once
    // A 50 ms fetch with nothing pending advances the clock by exactly 50 and returns 0.
    EXPECT_EQ(FetchWindowEvent(50), 0);
    EXPECT_EQ(platform::TickCount(), start + 50);

    // Without limit, it waits for the next message.
    headless::SetPumpHook([](int32_t wait) {
        if (wait == -1) platform::PostMessage(0, platform::WM_USER + 1, 0, 0);
    });
    EXPECT_EQ(WaitForWindowEvent(), static_cast<int32_t>(platform::WM_USER + 1));
    // Removes the hook so later tests pump normally.
    headless::SetPumpHook(nullptr);
}

TEST_F(WindowTest, OtherMessagesAreReportedByTheirNumber) {
    WindowHandle window = Open(3);
    platform::PostMessage(window, platform::WM_USER + 5, 11, -22);
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_USER + 5));
    EXPECT_EQ(EventWParam(), 11u);
    EXPECT_EQ(EventLParam(), -22);
    EXPECT_EQ(EventWindow(), 3);
    // A message with no event of its own has no type, which reads as -1.
    EXPECT_EQ(EventType(), -1);

    // A message of no window leaves the event window as it was.
    platform::PostMessage(0, platform::WM_USER + 6, 1, 2);
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_USER + 6));
    EXPECT_EQ(EventWParam(), 1u);
    EXPECT_EQ(EventWindow(), 3);

    // A child window of the library's class belongs to the numbered window above it.
    WindowHandle child =
        platform::CreateWindow("WindowClass_3", "", platform::WS_CHILD, 0, 0, 0, 5, 5, window);
    ASSERT_NE(child, 0);
    platform::SendMessage(child, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(PollWindowEvent(), WindowClosedEvent);
    EXPECT_EQ(EventWindow(), 3);
}

TEST_F(WindowTest, ImmediateEvents) {
    WindowHandle window = Open(2);
    WindowHandle control = MakeChild(window, 42, 0);
    WindowHandle menuControl = MakeChild(window, kMenuControlId, 0);
    // Drains the controls' first paint so each case starts with an empty queue.
    Events();  // the controls' first paint
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        int32_t code;
        int32_t id;
        int32_t type;
    } cases[] = {
        {WM_CONTROLEVENT, 5, 9, ControlEvent, 5, 9},
        {WM_TRAYICON, 3, platform::WM_LBUTTONUP, TrayIconEvent, 3, 0},
        {WM_TRAYICON, 3, platform::WM_RBUTTONUP, TrayIconEvent, 3, 1},
        {WM_TRAYICON, 3, platform::WM_LBUTTONDBLCLK, TrayIconEvent, 3, 2},
        {WM_TRAYICON, 3, platform::WM_RBUTTONDBLCLK, TrayIconEvent, 3, 3},
        // Any other mouse message of a tray icon leaves only the raw message.
        {WM_TRAYICON, 3, platform::WM_MOUSEMOVE, static_cast<int32_t>(WM_TRAYICON), -1, -1},
        {platform::WM_COMMAND, (3u << 16) | 42, control, ControlEvent, 42, 3},
        {platform::WM_COMMAND, (1u << 16) | 55, menuControl, MenuEvent, 55, 1},
        {platform::WM_COMMAND, (1u << 16) | 88, 0, MenuEvent, 88, -1},  // an accelerator
        {platform::WM_COMMAND, 77, 0, MenuEvent, 77, -1},               // a menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam << " " << c.lParam);
        // Resets the id so a value left over from the previous case cannot satisfy the id check.
        WindowEvents()->id = -1;
        platform::PostMessage(window, c.message, c.wParam, c.lParam);
        EXPECT_EQ(PollWindowEvent(), c.code);
        EXPECT_EQ(EventWindow(), 2);
        EXPECT_EQ(EventId(), c.id);
        EXPECT_EQ(EventType(), c.type);
        EXPECT_EQ(PollWindowEvent(), 0);  // the immediate code went with its retrieval
    }

    // A tray notification is reposted and reported on the next retrieval.
    platform::PostMessage(window, WM_TRAYICON_NOTIFY, 6, platform::WM_RBUTTONUP);
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(WM_TRAYICON_NOTIFY));
    EXPECT_EQ(PollWindowEvent(), TrayIconEvent);
    EXPECT_EQ(EventId(), 6);
    EXPECT_EQ(EventType(), 1);
}

TEST_F(WindowTest, DropDataLivesUntilTheNextRetrieval) {
    // base is counted before Open, and blocks after it, so the pending-drop counts below exclude
    // the window's own allocations.
    size_t base = platform::HeapBlockCount(ProgramHeap);
    WindowHandle window = Open(0);
    size_t blocks = platform::HeapBlockCount(ProgramHeap);
    // Each drop allocates two blocks: the event data and its items.
    auto makeDrop = [] {
        auto* data =
            static_cast<DropEventData*>(platform::HeapAllocate(ProgramHeap, sizeof(DropEventData)));
        data->items = platform::HeapAllocate(ProgramHeap, 64);
        return reinterpret_cast<intptr_t>(data);
    };

    intptr_t drop = makeDrop();
    platform::PostMessage(window, WM_WINDOWDROP, 0, drop);
    EXPECT_EQ(PollWindowEvent(), WindowDropEvent);
    EXPECT_EQ(EventData(), reinterpret_cast<const void*>(drop));
    EXPECT_EQ(PollWindowEvent(), 0);
    EXPECT_EQ(EventData(), nullptr);
    // The retrieval after the drop freed both of its blocks.
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocks);

    // A second drop before any retrieval replaces the first without losing it.
    platform::SendMessage(window, WM_CONTROLDROP, 4, makeDrop());
    platform::SendMessage(window, WM_CONTROLDROP, 5, makeDrop());
    // Four blocks were allocated but only two remain, so the first drop was freed when the second
    // replaced it. The second stays pending, and its id is the one reported.
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocks + 2);
    EXPECT_EQ(EventId(), 5);

    // And the library's end frees what is pending.
    platform::PostMessage(window, WM_CONTROLDROP, 4, makeDrop());
    EXPECT_EQ(PollWindowEvent(), ControlDropEvent);
    EXPECT_EQ(EventId(), 4);
    EXPECT_NE(EventData(), nullptr);
    EndWindowLibrary();
    // Ending the library frees the pending drop and the window's blocks alike, returning to the
    // count from before Open.
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), base);
}

intptr_t hookResult = kContinue;
std::vector<uint32_t> hooked;
// Records every message offered to the library hook and answers with hookResult.
intptr_t RecordingHook(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    hooked.push_back(message);
    return hookResult;
}

TEST_F(WindowTest, HooksSeeMessagesFirst) {
    WindowHandle window = Open(0);
    hooked.clear();
    WindowEvents()->libraryHook = RecordingHook;
    hookResult = 7;
    // Any answer other than kContinue becomes SendMessage's result, and no event is queued.
    EXPECT_EQ(platform::SendMessage(window, platform::WM_CLOSE, 0, 0), 7);
    EXPECT_EQ(Events(), Codes{});  // taken by the hook
    hookResult = kContinue;
    platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(Events(), Codes{WindowClosedEvent});
    // Both closes reached the hook, whether or not it took them.
    EXPECT_EQ(hooked.size(), 2u);

    // The window's own hook is asked instead of the library's.
    static int ownCalls = 0;
    // Window 0's own hook answers 0, which is not kContinue, so it takes the move and the library
    // hook is never asked.
    static_cast<WindowRecord*>(FindObject(WindowTable(), 0))->hook =
        [](WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t {
        ++ownCalls;
        return 0;
    };
    hooked.clear();
    platform::SendMessage(window, platform::WM_MOVE, 0, 0);
    EXPECT_EQ(ownCalls, 1);
    EXPECT_TRUE(hooked.empty());
    EXPECT_EQ(Events(), Codes{});
    // Clears the library hook so later tests are unaffected.
    WindowEvents()->libraryHook = nullptr;
}

// The brush callbacks receive the WindowBrush pointer and cast it back to reach these counters.
struct CountingBrush : WindowBrush {
    int fills = 0;
    int destroyed = 0;
    platform::Rect area{};
};

TEST_F(WindowTest, ErasingUsesTheBrushOrTheEraseHook) {
    WindowHandle window = Open(0);
    auto* record = static_cast<WindowRecord*>(FindObject(WindowTable(), 0));
    static CountingBrush brush;
    // The brush is static, so it is reset each run to start from zero counts.
    brush = CountingBrush{};
    brush.fill = [](WindowBrush* self, uintptr_t, const platform::Rect& area) {
        static_cast<CountingBrush*>(self)->fills++;
        static_cast<CountingBrush*>(self)->area = area;
    };
    brush.destroy = [](WindowBrush* self) { static_cast<CountingBrush*>(self)->destroyed++; };
    record->backgroundBrush = &brush;
    // The brush fills the client area, 200 by 100 in this fixture's window, and erasing returns 1.
    // A redraw is still queued.
    EXPECT_EQ(platform::SendMessage(window, platform::WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(brush.fills, 1);
    EXPECT_EQ(brush.area.right, 200);
    EXPECT_EQ(brush.area.bottom, 100);
    EXPECT_EQ(Events(), Codes{RedrawEvent});

    // Without a brush the erase hook answers, for the numbered window only.
    record->backgroundBrush = nullptr;
    record->eraseHook = [](uintptr_t, WindowHandle) -> intptr_t { return 5; };
    EXPECT_EQ(platform::SendMessage(window, platform::WM_ERASEBKGND, 0, 0), 5);
    WindowHandle child =
        platform::CreateWindow("WindowClass_0", "", platform::WS_CHILD, 0, 0, 0, 5, 5, window);
    // The child uses window 0's class but is not the numbered window, so it gets the default
    // answer of 1. The one redraw below comes from the window itself.
    EXPECT_EQ(platform::SendMessage(child, platform::WM_ERASEBKGND, 0, 0), 1);  // the default
    EXPECT_EQ(Events(), Codes{RedrawEvent});

    // Removing the window deletes its brush.
    record->backgroundBrush = &brush;
    // Removing the window calls the brush's destroy once.
    RemoveWindow(0);
    EXPECT_EQ(brush.destroyed, 1);
}

TEST_F(WindowTest, ColourChangesReachEveryChild) {
    static int changes = 0;
    changes = 0;
    WindowHandle window = Open(0);
    auto counting = [](WindowHandle w, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) -> intptr_t {
        if (message == platform::WM_SYSCOLORCHANGE) ++changes;
        return platform::DefWindowProc(w, message, wParam, lParam);
    };
    WindowHandle child = MakeChild(window, 1, 0, "Counting", counting);
    MakeChild(child, 2, 0, "Counting", counting);
    platform::SendMessage(window, platform::WM_SYSCOLORCHANGE, 0, 0);
    // The count is 2, one each for the child and the grandchild, so the change is passed down more
    // than one level.
    EXPECT_EQ(changes, 2);
}

struct ControlCall {
    ControlRecord* control;
    WindowHandle parent;
    uint32_t message;
};
std::vector<ControlCall> controlCalls;
intptr_t ControlHandler(ControlRecord* control, WindowHandle parent, uint32_t message, uintptr_t,
                        intptr_t) {
    controlCalls.push_back({control, parent, message});
    // Answering 99 shows that the parent's procedure returned the control's answer.
    return 99;
}
const ControlClass kTestControlClass{ControlHandler};

// A control of the control library: a child window with its id in "MX_ID" and
// a record in the control table.
WindowHandle MakeControl(WindowHandle parent, int32_t id) {
    WindowHandle window = MakeChild(parent, id, 0);
    // Both the id property and a table record whose window is this one are set up: a control is
    // only recognised when all of these match.
    platform::SetProp(window, kControlIdProperty, id);
    auto* record = static_cast<ControlRecord*>(AllocateObject(ControlTable(), id));
    record->window = window;
    record->controlClass = &kTestControlClass;
    return window;
}

TEST_F(WindowTest, ControlsGetTheirParentsMessages) {
    WindowHandle window = Open(0);
    WindowHandle control = MakeControl(window, 7);
    controlCalls.clear();

    platform::PostMessage(window, platform::WM_COMMAND, 7, control);
    // The command went to the control's handler, so only the raw message is reported.
    EXPECT_EQ(PollWindowEvent(), static_cast<int32_t>(platform::WM_COMMAND));  // no control event
    NotifyHeader header{control, 7, 1};
    EXPECT_EQ(
        platform::SendMessage(window, platform::WM_NOTIFY, 7, reinterpret_cast<intptr_t>(&header)),
        99);
    for (uint32_t message : {platform::WM_HSCROLL, platform::WM_VSCROLL,
                             platform::WM_CTLCOLORSTATIC, WM_CONTROLMESSAGE})
        EXPECT_EQ(platform::SendMessage(window, message, 0, control), 99);
    // The six calls are one WM_COMMAND, one WM_NOTIFY and the four messages of the loop above.
    ASSERT_EQ(controlCalls.size(), 6u);
    EXPECT_EQ(controlCalls[0].control, FindObject(ControlTable(), 7));
    EXPECT_EQ(controlCalls[0].parent, window);
    EXPECT_EQ(controlCalls[0].message, platform::WM_COMMAND);

    // Windows that are not that control are not handed to it: one without the
    // id property, and one with the same id and property that is another window.
    controlCalls.clear();
    WindowHandle plain = MakeChild(window, 7, 0);
    WindowHandle impostor = MakeChild(window, 7, 0);
    // The impostor has id 7 and the property, but table entry 7 belongs to another window, so its
    // command becomes a ControlEvent.
    platform::SetProp(impostor, kControlIdProperty, 7);
    for (WindowHandle from : {plain, impostor}) {
        platform::PostMessage(window, platform::WM_COMMAND, 7, from);
        EXPECT_EQ(PollWindowEvent(), ControlEvent);
        EXPECT_EQ(EventId(), 7);
    }
    EXPECT_TRUE(controlCalls.empty());
    // WM_NOTIFY without a header answers 0 and calls no control.
    EXPECT_EQ(platform::SendMessage(window, platform::WM_NOTIFY, 0, 0), 0);  // no header

    // Re-using a control's number destroys its window.
    AllocateObject(ControlTable(), 7);
    EXPECT_FALSE(platform::IsWindow(control));
}

}  // namespace
