// events: the shared window procedure, the event queue and the retrieval of
// events, and focus moves between controls.
#include "runtime/window/window.h"

#include <cstring>  // strcmp, strncmp, strlen

#include "platform/system/system.h"          // HeapAllocate, HeapFree
#include "platform/windows/windows.h"        // messages, windows, focus, capture, cursor
#include "runtime/core/lifecycle.h"          // ProgramHeap
#include "runtime/core/objects.h"            // FindObject
#include "runtime/window/window_internal.h"  // records, state, internal routines

namespace {

using platform::WindowHandle;

// Frees the drop's item block and then the block itself, and clears the pointer, so a second call
// does nothing and EventData then returns null.
void FreeEventData(EventState* state) {
    if (!state->data) return;
    platform::HeapFree(ProgramHeap, state->data->items);
    platform::HeapFree(ProgramHeap, state->data);
    state->data = nullptr;
}

// Takes ownership of the block whose address a drop message carries in lParam; it is freed by the
// next FetchWindowEvent, the next drop or ClearWindowEvents.
void SetEventData(EventState* state, intptr_t data) {
    // A drop that replaces one not yet retrieved would otherwise leave it behind.
    FreeEventData(state);
    state->data = reinterpret_cast<DropEventData*>(data);
}

// Only the 0x8000 bit of the key state is tested, the bit for a key that is held down.
bool KeyDown(int32_t virtualKey) {
    return platform::GetKeyState(virtualKey) & 0x8000;
}

// Whether the class name is (or, with prefixOnly, begins with) `name`.
bool ClassNameIs(WindowHandle window, const char* name, bool prefixOnly) {
    // Room for 50 characters and the terminator; a longer class name comes back cut short.
    char className[51];
    // A result of 0 or less, a failed call, counts as no match.
    if (platform::GetClassName(window, className, sizeof className) <= 0) return false;
    // The prefix test compares only strlen(name) characters, so "Rich" matches any class name that
    // begins with those four letters.
    return prefixOnly ? std::strncmp(className, name, std::strlen(name)) == 0
                      : std::strcmp(className, name) == 0;
}

// ---- Focus moves ----

bool TakesTabFocus(WindowHandle window) {
    return platform::IsWindowEnabled(window) && platform::IsWindowVisible(window) &&
           (platform::GetWindowStyle(window) & platform::WS_TABSTOP);
}

// Shared by MoveFocus and the two enumeration callbacks through their intptr_t argument; MoveFocus
// starts it zeroed and reads `chosen`, `first` and `last` after the walk.
struct FocusWalk {
    WindowHandle current;  // 0: none
    // Set when the forward walk meets `current`; the next tab stop after that is chosen.
    bool passedCurrent;
    // The first tab stop met, which is the forward wrap target.
    WindowHandle first;
    // The tab stop met most recently before the backward walk reaches `current`.
    WindowHandle previous;
    // Kept equal to `previous`; after a full walk it is the last tab stop, the backward wrap
    // target.
    WindowHandle last;
    // The control to focus, or 0 when the walk ran off the end.
    WindowHandle chosen;
};

// Returning false ends the walk. With no current control the first tab stop is chosen, otherwise
// the first one after it. If `current` is itself no tab stop, it is skipped before the comparison,
// `passedCurrent` is never set, and nothing is chosen, so MoveFocus wraps to `first`.
bool FindNextControl(WindowHandle window, intptr_t user) {
    auto* walk = reinterpret_cast<FocusWalk*>(user);
    if (!TakesTabFocus(window)) return true;
    if (!walk->first) walk->first = window;
    if (!walk->current || walk->passedCurrent) {
        walk->chosen = window;
        return false;
    }
    if (window == walk->current) walk->passedCurrent = true;
    return true;
}

// When `current` is the first tab stop, `previous` is still 0 on reaching it, the walk goes on to
// the end, and MoveFocus takes `last`, wrapping backwards.
bool FindPreviousControl(WindowHandle window, intptr_t user) {
    auto* walk = reinterpret_cast<FocusWalk*>(user);
    if (!TakesTabFocus(window)) return true;
    if (window == walk->current && walk->previous) {
        walk->chosen = walk->previous;
        return false;
    }
    walk->previous = walk->last = window;
    return true;
}

// ---- The window procedure ----

void SetImmediateEvent(EventState* state, int32_t code) {
    // FetchWindowEvent returns this code instead of the raw message once dispatch is over; 0 means
    // none.
    state->immediateCode = code;
}

// Maps the mouse message that a tray notification carries in lParam to an event type from 0 to 3;
// any other message gives -1.
int32_t TrayEventType(intptr_t mouseMessage) {
    switch (mouseMessage) {
        case platform::WM_LBUTTONUP:
            return 0;
        case platform::WM_RBUTTONUP:
            return 1;
        case platform::WM_LBUTTONDBLCLK:
            return 2;
        case platform::WM_RBUTTONDBLCLK:
            return 3;
    }
    return -1;
}

// Returning true lets the enumeration visit every child.
bool SendSysColorChange(WindowHandle child, intptr_t) {
    platform::SendMessage(child, platform::WM_SYSCOLORCHANGE, 0, 0);
    return true;
}

// The control gets the first chance; only if its class leaves the command unhandled does it become
// an event. Without a control, a nonzero high word marks an accelerator and a zero one a menu
// item.
intptr_t HandleCommand(EventState* state, WindowHandle window, uintptr_t wParam, intptr_t lParam) {
    auto control = static_cast<WindowHandle>(lParam);
    if (DispatchToControl(control, window, platform::WM_COMMAND, wParam, lParam) != kNotHandled)
        return 0;
    uint32_t low = platform::LowWord(wParam), high = platform::HighWord(wParam);
    if (control) {
        // A control notification: the type is the notification code from the high word, the id the
        // control's window id.
        SetImmediateEvent(state, ControlEvent);
        state->type = static_cast<int32_t>(high);
        state->id = platform::GetWindowId(control);
        // A control with kMenuControlId reports a menu event whose id is the command in the low
        // word.
        if (state->id == kMenuControlId) {
            SetImmediateEvent(state, MenuEvent);
            state->id = static_cast<int32_t>(low);
        }
    } else if (high) {  // an accelerator
        // The two focus commands move the focus in the active window and give no event.
        if (low == kFocusNextCommand) {
            MoveFocus(true);
        } else if (low == kFocusPreviousCommand) {
            MoveFocus(false);
        } else {
            SetImmediateEvent(state, MenuEvent);
            state->id = static_cast<int32_t>(low);
        }
    } else {  // a menu
        SetImmediateEvent(state, MenuEvent);
        // The high word is 0 on this branch, so the whole wParam equals the command id.
        state->id = static_cast<int32_t>(wParam);
    }
    return 0;
}

// The sizing loop sees every message first and may swallow it; then comes the hook, then the
// handling below. kNotHandled sends the message on to the default procedure.
intptr_t HandleWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    intptr_t result = HandleSizingMessage(window, message, wParam, lParam);
    if (result != kNotHandled) return result;
    EventState* state = WindowEvents();
    if (!state) return kNotHandled;  // the library has ended

    // The runtime window that the message belongs to: this one or the first
    // ancestor that carries a number. One whose number is already free (it is
    // being removed) belongs to none.
    intptr_t number = -1;
    // Controls carry no number of their own, so their messages belong to the nearest numbered
    // ancestor. The property holds the number plus 1, so that 0 can mean no property: window 0
    // stores 1.
    for (WindowHandle w = window; w; w = platform::GetParent(w)) {
        if (intptr_t id = platform::GetProp(w, kWindowIdProperty)) {
            // The search stops at the first ancestor with the property even when its object is
            // gone, leaving number at -1.
            if (FindObject(WindowTable(), id - 1)) number = id - 1;
            break;
        }
    }
    auto findRecord = [&] {
        return number == -1 ? nullptr
                            : static_cast<WindowRecord*>(FindObject(WindowTable(), number));
    };
    WindowRecord* record = findRecord();
    // The window's own hook comes first; the library's serves windows without one.
    WindowHook hook = record && record->hook ? record->hook : state->libraryHook;
    if (hook) {
        result = hook(window, message, wParam, lParam);
        // Any result but kContinue is final; a hook that returns kNotHandled sends the message
        // straight to the default procedure, past the handling below.
        if (result != kContinue) return result;
        record = findRecord();  // the hook may have changed the table
    }

    // Every message that gets this far sets the event window, -1 when it has none, and the
    // immediate events below report it.
    state->window = number;
    switch (message) {
        // Moves and closes are queued with the message number itself as the event code.
        case platform::WM_MOVE:
        case platform::WM_CLOSE:
            // A close never reaches the default procedure: the window stays
            // open until the program removes it.
            if (number != -1) QueueWindowEvent(static_cast<int32_t>(message), number);
            return 0;
        case platform::WM_SIZE:
            // A minimize is not reported and goes on to the default procedure.
            if (number == -1 || wParam == platform::SIZE_MINIMIZED) return kNotHandled;
            QueueWindowEvent(WindowSizedEvent, number);
            return 0;
        case platform::WM_ACTIVATE:
            // Any nonzero low word is an activation; deactivation is not queued. The event is
            // queued even when number is -1.
            if (platform::LowWord(wParam) != 0) QueueWindowEvent(WindowActivatedEvent, number);
            return 1;
        case platform::WM_ERASEBKGND:
            result = kNotHandled;
            // The brush serves the runtime window and its controls alike, as record comes from the
            // nearest numbered ancestor; the erase hook serves only the window itself. With
            // neither, the default procedure erases.
            if (record && record->backgroundBrush) {
                platform::Rect client{};
                platform::GetClientRect(window, &client);
                if (record->backgroundBrush->fill)
                    record->backgroundBrush->fill(record->backgroundBrush, wParam, client);
                result = 1;
            } else if (record && record->window == window && record->eraseHook) {
                result = record->eraseHook(wParam, window);
            }
            // A redraw is queued for every erase, whichever branch ran.
            QueueWindowEvent(RedrawEvent, number);
            return result;
        case platform::WM_SYSCOLORCHANGE:
            // Each child gets the notice; an MDI client's children are skipped. The message still
            // goes on to the default procedure.
            if (record && !record->mdiClient)
                platform::EnumChildWindows(window, SendSysColorChange, 0);
            return kNotHandled;
        case platform::WM_NOTIFY: {
            auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
            if (!header) return kNotHandled;
            return DispatchToControl(header->from, window, message, wParam, lParam);
        }
        case platform::WM_COMMAND:
            return HandleCommand(state, window, wParam, lParam);
        case platform::WM_HSCROLL:
        case platform::WM_VSCROLL:
        case platform::WM_CTLCOLOREDIT:
        case platform::WM_CTLCOLORLISTBOX:
        case platform::WM_CTLCOLORBTN:
        case platform::WM_CTLCOLORSTATIC:
        case WM_CONTROLMESSAGE:
            // For these messages lParam is the control's handle; a null one, such as a window's
            // own scroll bar, is refused by DispatchToControl and goes to the default procedure.
            return DispatchToControl(static_cast<WindowHandle>(lParam), window, message, wParam,
                                     lParam);
        case WM_TRAYICON_NOTIFY:
            // Posting puts the notice in the queue, so FetchWindowEvent's pump dispatches it and
            // then reads the immediate code that WM_TRAYICON sets.
            platform::PostMessage(window, WM_TRAYICON, wParam, lParam);
            return 0;
        case WM_TRAYICON: {
            int32_t type = TrayEventType(lParam);
            if (type < 0) {
                // Other mouse messages clear any immediate code, so the fetch returns WM_TRAYICON
                // itself with its parameters.
                SetImmediateEvent(state, 0);
                return 0;
            }
            SetImmediateEvent(state, TrayIconEvent);
            // wParam carries the icon's id.
            state->id = static_cast<int32_t>(wParam);
            state->type = type;
            return 0;
        }
        case WM_CONTROLEVENT:
            SetImmediateEvent(state, ControlEvent);
            state->id = static_cast<int32_t>(wParam);
            state->type = static_cast<int32_t>(lParam);
            return 0;
        case WM_WINDOWDROP:
            SetImmediateEvent(state, WindowDropEvent);
            // From here the event state owns the block.
            SetEventData(state, lParam);
            return 0;
        case WM_CONTROLDROP:
            SetImmediateEvent(state, ControlDropEvent);
            state->id = static_cast<int32_t>(wParam);
            SetEventData(state, lParam);
            return 0;
    }
    return kNotHandled;
}

}  // namespace

// Only kNotHandled reaches the default procedure; every other result is final.
intptr_t WindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = HandleWindowMessage(window, message, wParam, lParam);
    if (result == kNotHandled) return platform::DefWindowProc(window, message, wParam, lParam);
    return result;
}

// An event equal in code and window to the last one queued is dropped, so a burst of resizes gives
// one WindowSizedEvent until it is fetched. Only the tail is compared: A, B, A keeps all three.
void QueueWindowEvent(int32_t code, intptr_t window) {
    EventState* state = WindowEvents();
    if (!state) return;
    if (state->tail && state->tail->code == code && state->tail->window == window) return;
    auto* node = static_cast<EventNode*>(platform::HeapAllocate(ProgramHeap, sizeof(EventNode)));
    if (!node) return;  // the event is lost
    node->code = code;
    node->window = window;
    if (state->tail)
        state->tail->next = node;
    else
        state->head = node;
    state->tail = node;
}

// Frees every queued node and any drop data not yet released.
void ClearWindowEvents() {
    EventState* state = WindowEvents();
    if (!state) return;
    while (EventNode* node = state->head) {
        state->head = node->next;
        platform::HeapFree(ProgramHeap, node);
    }
    state->tail = nullptr;
    FreeEventData(state);
}

// Queued events come before new messages, and one message is pumped per call. The previous event's
// drop data is freed first, so a pointer from EventData lives only until the next fetch.
int32_t FetchWindowEvent(int32_t timeoutMilliseconds) {
    EventState* state = WindowEvents();
    if (!state) return 0;
    FreeEventData(state);
    state->type = -1;

    if (EventNode* node = state->head) {
        state->head = node->next;
        if (!state->head) state->tail = nullptr;
        state->window = node->window;
        // An immediate code left by a message dispatched elsewhere is dropped here; id, wParam and
        // lParam keep their old values for queued events.
        state->immediateCode = 0;
        int32_t code = node->code;
        platform::HeapFree(ProgramHeap, node);
        return code;
    }

    platform::Message message{};
    // -1 blocks until a message arrives, 0 only polls, and a positive value waits up to that many
    // milliseconds.
    if (timeoutMilliseconds == -1) {
        platform::GetMessage(&message);
    } else if (!platform::PeekMessage(&message, true)) {
        if (timeoutMilliseconds == 0) return 0;
        // Any other negative time-out is as good as no limit.
        if (!platform::WaitMessage(timeoutMilliseconds < 0 ? -1 : timeoutMilliseconds)) return 0;
        // A wait that ends without a message to take gives 0.
        if (!platform::PeekMessage(&message, true)) return 0;
    }

    // The table is that of the active window, whatever window the message is for.
    // TranslateAccelerator dispatches a matched command itself, so a matched message is not
    // dispatched again.
    WindowHandle active = platform::GetActiveWindow();
    platform::AcceleratorTable table = FindAcceleratorTable(active);
    if (!table || !platform::TranslateAccelerator(active, table, &message)) {
        platform::TranslateMessage(&message);
        platform::DispatchMessage(&message);
    }

    // Read again because dispatch may end the library and free the state.
    state = WindowEvents();
    if (!state) return 0;
    // An event set during dispatch takes the place of the raw message, with its window, id and
    // type left in the state.
    if (int32_t code = state->immediateCode) {
        state->immediateCode = 0;
        return code;
    }
    // Otherwise the raw message number is the event, and its parameters can be read back.
    state->wParam = message.wParam;
    state->lParam = message.lParam;
    return static_cast<int32_t>(message.message);
}

int32_t PollWindowEvent() {
    return FetchWindowEvent(0);
}

int32_t WaitForWindowEvent() {
    return FetchWindowEvent(-1);
}

// These read the event last fetched; once the library has ended they give -1 for window and type
// and 0 or null for the rest.
intptr_t EventWindow() {
    EventState* state = WindowEvents();
    return state ? state->window : -1;
}
int32_t EventType() {
    EventState* state = WindowEvents();
    return state ? state->type : -1;
}
int32_t EventId() {
    EventState* state = WindowEvents();
    return state ? state->id : 0;
}
uintptr_t EventWParam() {
    EventState* state = WindowEvents();
    return state ? state->wParam : 0;
}
intptr_t EventLParam() {
    EventState* state = WindowEvents();
    return state ? state->lParam : 0;
}
const void* EventData() {
    EventState* state = WindowEvents();
    return state ? state->data : nullptr;
}

// Returns 0, no translation, while a plain Tab is down and an editable rich-edit control has the
// focus, and for windows without a number or a record.
platform::AcceleratorTable FindAcceleratorTable(WindowHandle window) {
    if (KeyDown(platform::VK_TAB) && !KeyDown(platform::VK_CONTROL) &&
        !KeyDown(platform::VK_SHIFT) && !KeyDown(platform::VK_MENU)) {
        // An editable rich-edit control takes a plain Tab as text.
        WindowHandle focus = platform::GetFocus();
        // A read-only rich-edit control still lets Tab move the focus.
        if (focus && ClassNameIs(focus, "Rich", true) &&
            !(platform::SendMessage(focus, EM_GETOPTIONS, 0, 0) & ECO_READONLY))
            return 0;
    }
    if (!window) return 0;
    intptr_t id = platform::GetProp(window, kWindowIdProperty);
    if (!id) return 0;
    auto* record = static_cast<WindowRecord*>(FindObject(WindowTable(), id - 1));
    return record ? record->acceleratorTable : 0;
}

// Moves among the tab stops of the active window. With the focus outside it, current stays 0:
// forward takes the first tab stop and backward the last.
void MoveFocus(bool forward) {
    WindowHandle container = platform::GetActiveWindow();
    if (!container) return;
    WindowHandle focus = platform::GetFocus();
    FocusWalk walk{};
    if (focus && platform::IsChild(container, focus)) {
        walk.current = focus;
        // Inside an MDI child the focus moves among that child's controls.
        for (WindowHandle w = focus; w; w = platform::GetParent(w)) {
            if (!ClassNameIs(w, "MDI_ChildClass", false)) continue;
            container = w;
            // When the MDI child itself has the focus there is no current control, and the walk
            // lands on its first or last tab stop.
            if (w == focus) walk.current = 0;
        }
    }
    platform::EnumChildWindows(container, forward ? FindNextControl : FindPreviousControl,
                               reinterpret_cast<intptr_t>(&walk));
    // Not found, or past either end: wrap around.
    WindowHandle target = walk.chosen ? walk.chosen : forward ? walk.first : walk.last;
    if (target) platform::SetFocus(target);
}

// Only a window whose id matches its kControlIdProperty and whose record points back to it counts
// as the library's control; anything else gives kNotHandled.
intptr_t DispatchToControl(WindowHandle control, WindowHandle parent, uint32_t message,
                           uintptr_t wParam, intptr_t lParam) {
    if (!control) return kNotHandled;
    int32_t id = platform::GetWindowId(control);
    if (platform::GetProp(control, kControlIdProperty) != id) return kNotHandled;
    auto* record = static_cast<ControlRecord*>(FindObject(ControlTable(), id));
    // The record must be this control's: a window that merely shares the id
    // (id 0 without the property, say) is no control of the library.
    if (!record || record->window != control) return kNotHandled;
    if (!record->controlClass || !record->controlClass->handleMessage) return kNotHandled;
    // The class's result goes back unchanged, so kNotHandled still reaches the default procedure.
    return record->controlClass->handleMessage(record, parent, message, wParam, lParam);
}
