// window: opening and closing numbered windows, and the start and end of the
// window and control libraries.
#include "runtime/window/window.h"

#include <algorithm>  // std::max
#include <cstdio>     // snprintf

#include "platform/system/clamp.h"           // ClampTo32
#include "platform/system/system.h"          // HeapAllocate, HeapFree
#include "platform/windows/windows.h"        // windows, classes, properties, accelerators
#include "runtime/core/lifecycle.h"          // ProgramHeap, AllocateLibraryState
#include "runtime/core/objects.h"            // the window and control tables
#include "runtime/window/window_internal.h"  // records, state, internal routines

namespace {

ObjectTable* windows = nullptr;
EventState* events = nullptr;
SizingState* sizing = nullptr;
ObjectTable* controls = nullptr;
ControlLibraryState* controlState = nullptr;

constexpr intptr_t kWindowTableSize = 16;
constexpr intptr_t kControlTableSize = 50;
constexpr size_t kControlScratchBytes = 40;

// Room for "WindowClass_" and any number.
constexpr size_t kClassNameSize = 40;

void ClassNameOf(intptr_t number, char (&name)[kClassNameSize]) {
    std::snprintf(name, sizeof name, "WindowClass_%ld", static_cast<long>(number));
}

// The record that AllocateObject handed out for the number, taken afresh: a
// window procedure run during the opening may have grown the table and
// moved it.
WindowRecord* RecordAddress(intptr_t number) {
    return static_cast<WindowRecord*>(AllocatedRecord(windows, number));
}

// x, y: where the window goes; width, height: its outer size, cut when it is
// centred on the desktop.
void PlaceWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height, uint32_t flags,
                 platform::WindowHandle parent) {
    bool centred = flags & (WindowCentred | WindowCentredOnParent);
    if ((x == DefaultWindowPosition || y == DefaultWindowPosition) && !centred) {
        x = y = platform::CW_USEDEFAULT;
        return;
    }
    if (flags & WindowCentred) {
        int32_t screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
        int32_t screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
        if (width > screenWidth) width = screenWidth;
        if (height > screenHeight) height = screenHeight;
        // In 64 bits, as below: a size near the bottom of the range must not overflow.
        x = platform::ClampTo32((int64_t{screenWidth} - width) / 2);
        y = platform::ClampTo32((int64_t{screenHeight} - height) / 2);
    } else if (flags & WindowCentredOnParent) {
        platform::WindowHandle around = parent ? parent : platform::GetActiveWindow();
        platform::Rect rect;
        if (around && platform::GetWindowRect(around, &rect)) {
            // In 64 bits: a huge window or rectangle must not overflow.
            int64_t left = rect.left + (int64_t{rect.right} - rect.left - width) / 2;
            int64_t top = rect.top + (int64_t{rect.bottom} - rect.top - height) / 2;
            x = platform::ClampTo32(std::max<int64_t>(left, 0));
            y = platform::ClampTo32(std::max<int64_t>(top, 0));
        }
    }
}

void ReleaseControl(intptr_t number) {
    auto* record = static_cast<ControlRecord*>(FindObject(controls, number));
    if (!record) return;
    platform::WindowHandle window = record->window;
    FreeObject(controls, number);
    platform::DestroyWindow(window);
}

}  // namespace

ObjectTable* WindowTable() {
    return windows;
}
EventState* WindowEvents() {
    return events;
}
SizingState* WindowSizing() {
    return sizing;
}
ObjectTable* ControlTable() {
    return controls;
}
ControlLibraryState* ControlLibrary() {
    return controlState;
}

void StartCommonControls() {
    // The desktop's common controls need no registration here.
}

void StartControlLibrary() {
    // The library's lock is never taken: the program runs on one thread.
    controls = CreateObjectTable(sizeof(ControlRecord), kControlTableSize, ReleaseControl);
    controlState = static_cast<ControlLibraryState*>(
        AllocateLibraryState(sizeof(ControlLibraryState), nullptr, nullptr));
    if (controlState) {
        controlState->defaultFont = kDefaultGuiFont;
        controlState->scratch = platform::HeapAllocate(ProgramHeap, kControlScratchBytes);
        controlState->reserved6 = 10;
    }
}

void StartWindowLibrary() {
    windows = CreateObjectTable(sizeof(WindowRecord), kWindowTableSize, RemoveWindow);
    events = static_cast<EventState*>(AllocateLibraryState(sizeof(EventState), nullptr, nullptr));
    sizing = static_cast<SizingState*>(AllocateLibraryState(sizeof(SizingState), nullptr, nullptr));
}

void EndWindowLibrary() {
    if (windows) {
        ResetObjectEnumeration(windows);
        intptr_t number;
        while (NextObject(windows, &number)) RemoveWindow(number);
    }
    ClearWindowEvents();
    // The blocks end with the ProgramHeap; nothing may reach them from now on.
    windows = nullptr;
    events = nullptr;
    sizing = nullptr;
    controls = nullptr;
    controlState = nullptr;
}

intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title, uint32_t flags, platform::WindowHandle parent) {
    if (!windows) return 0;
    void* fresh = AllocateObject(windows, number);
    if (!fresh) return 0;
    bool autoNumbered = number == AutoNumber;
    if (autoNumbered) number = reinterpret_cast<intptr_t>(fresh);

    char className[kClassNameSize];
    ClassNameOf(number, className);
    if (!title) title = "";
    // Registering may fail when the class is left from before; the class is
    // the same either way. Classes carry no icon: windows show the desktop's
    // default one, and the arrow cursor.
    platform::RegisterWindowClass(className, WindowProcedure, platform::CS_DBLCLKS);

    uint32_t style = flags;
    if ((flags & 0xEFFFFFFC) == 0) style |= platform::WS_CAPTION;
    bool hidden = style & WindowInvisible;
    style &= ~(WindowInvisible | WindowCentred | WindowCentredOnParent);

    platform::Rect outer{0, 0, width, height};
    platform::AdjustWindowRect(&outer, style, 0);
    int32_t outerWidth = platform::ClampTo32(int64_t{outer.right} - outer.left);
    int32_t outerHeight = platform::ClampTo32(int64_t{outer.bottom} - outer.top);
    PlaceWindow(x, y, outerWidth, outerHeight, flags, parent);

    platform::WindowHandle window =
        platform::CreateWindow(className, title, style, 0, x, y, outerWidth, outerHeight, parent);
    if (!window) {
        platform::UnregisterWindowClass(className);
        FreeObject(windows, number);
        return 0;
    }
    RecordAddress(number)->window = window;
    platform::SetProp(window, kWindowIdProperty, number + 1);

    // Everything is in the record before the window shows, since showing it
    // already runs the window procedure.
    auto* accelerators = static_cast<platform::Accelerator*>(
        platform::HeapAllocate(ProgramHeap, 2 * sizeof(platform::Accelerator)));
    platform::AcceleratorTable table = 0;
    if (accelerators) {
        accelerators[0] = {platform::FVIRTKEY | platform::FNOINVERT, platform::VK_TAB,
                           kFocusNextCommand};
        accelerators[1] = {platform::FVIRTKEY | platform::FNOINVERT | platform::FSHIFT,
                           platform::VK_TAB, kFocusPreviousCommand};
        table = platform::CreateAcceleratorTable(accelerators, 2);
    }
    WindowRecord* record = RecordAddress(number);
    record->acceleratorCount = 2;
    record->accelerators = accelerators;
    record->acceleratorTable = table;
    record->reserved = -1;
    record->mdiClient = 0;

    if (!hidden)
        platform::ShowWindow(
            window, (flags & WindowMaximised) ? platform::SW_MAXIMIZE : platform::SW_SHOWNORMAL);
    return autoNumbered ? number : window;
}

static_assert(WindowTitled == (platform::WS_CAPTION | platform::WS_SYSMENU));

intptr_t OpenWindow(intptr_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* title) {
    return OpenWindow(number, x, y, width, height, title, WindowTitled);
}

int32_t SetWindowScale(int32_t scale) {
    return platform::SetWindowScale(scale) ? 1 : 0;
}

void RemoveWindow(intptr_t number) {
    auto* found = static_cast<WindowRecord*>(FindObject(windows, number));
    if (!found) return;
    // The number is free before the window goes, so that nothing the window's
    // destruction runs can close it a second time.
    WindowRecord record = *found;
    FreeObject(windows, number);

    platform::WindowHandle owner = platform::GetOwner(record.window);
    if (owner && !record.mdiClient) platform::SetActiveWindow(owner);
    platform::RemoveProp(record.window, kWindowIdProperty);
    // No drop target is registered with the desktop here: dropping the mark
    // is all there is to revoke.
    platform::RemoveProp(record.window, kDropAcceptProperty);
    char className[kClassNameSize];
    ClassNameOf(number, className);
    if (record.mdiClient) {
        platform::SendMessage(record.mdiClient, platform::WM_MDIDESTROY,
                              static_cast<uintptr_t>(record.window), 0);
    } else {
        platform::DestroyWindow(record.window);
    }
    // An MDI child's class goes too once its client has destroyed it.
    platform::UnregisterWindowClass(className);
    if (record.accelerators) {
        platform::HeapFree(ProgramHeap, record.accelerators);
        platform::DestroyAcceleratorTable(record.acceleratorTable);
    }
    if (record.backgroundBrush && record.backgroundBrush->destroy)
        record.backgroundBrush->destroy(record.backgroundBrush);
}

platform::WindowHandle WindowHandleOf(intptr_t number) {
    auto* record = static_cast<WindowRecord*>(FindObject(windows, number));
    return record ? record->window : 0;
}
