// sizing: the library's own resize loop. A window sized from its system
// menu or its border (with full-window dragging on) is sized here, by the
// mouse or the arrow keys, within the limits WM_GETMINMAXINFO gives, and the
// desktop's own sizing loop never starts.
#include "platform/system/clamp.h"           // ClampTo32
#include "platform/windows/windows.h"        // messages, windows, capture, cursor, metrics
#include "runtime/window/window_internal.h"  // SizingState, WindowSizing, kNotHandled

namespace {

using platform::WindowHandle;

// Moves the free side of one dimension so that the size stays within the
// tracking limits; `moveLow` is whether the free side is the low one.
void ClampSize(int32_t& low, int32_t& high, bool moveLow, int32_t minimum, int32_t maximum) {
    // Works in 64 bits so the difference of two extreme coordinates cannot overflow. The minimum
    // is tested first, so it wins when it exceeds the maximum. Example: low 100, high 150, minimum
    // 120, moveLow: limit 120, low becomes 150 - 120 = 30.
    int64_t size = int64_t{high} - low;
    int64_t limit = size < minimum ? minimum : size > maximum ? maximum : size;
    // A size already in range leaves both sides as they are.
    if (limit == size) return;
    if (moveLow)
        low = platform::ClampTo32(high - limit);
    else
        high = platform::ClampTo32(low + limit);
}

// Sets the dragged sides from a desktop point, horizontal first and vertical second; a corner goes
// through both switches, a plain edge through one, and the other axis keeps its sides.
void BuildSizingRect(SizingState* sizing, platform::Point point) {
    platform::Rect& r = sizing->rect;
    const MinMaxInfo& limits = sizing->limits;
    int32_t minWidth = limits.minTrackSize.x, maxWidth = limits.maxTrackSize.x;
    int32_t minHeight = limits.minTrackSize.y, maxHeight = limits.maxTrackSize.y;
    switch (sizing->edge) {
        case kEdgeLeft:
        case kEdgeTopLeft:
        case kEdgeBottomLeft:
            // SizingArrow parks the cursor 2 pixels inside some sides (right - 2, bottom - 2, and
            // left + 2, top + 2 for the top-left corner), so these offsets put such a point back
            // on the side. Example: right 500, cursor 498, new right 498 + 2 = 500.
            r.left =
                sizing->edge == kEdgeTopLeft ? platform::ClampTo32(int64_t{point.x} - 2) : point.x;
            // The dragged side gives way to the limits; the opposite side stays put.
            ClampSize(r.left, r.right, true, minWidth, maxWidth);
            break;
        case kEdgeRight:
        case kEdgeTopRight:
        case kEdgeBottomRight:
            r.right = platform::ClampTo32(int64_t{point.x} + 2);
            ClampSize(r.left, r.right, false, minWidth, maxWidth);
            break;
    }
    switch (sizing->edge) {
        case kEdgeTop:
        case kEdgeTopLeft:
        case kEdgeTopRight:
            r.top =
                sizing->edge == kEdgeTopLeft ? platform::ClampTo32(int64_t{point.y} - 2) : point.y;
            ClampSize(r.top, r.bottom, true, minHeight, maxHeight);
            break;
        case kEdgeBottom:
        case kEdgeBottomLeft:
        case kEdgeBottomRight:
            r.bottom = platform::ClampTo32(int64_t{point.y} + 2);
            ClampSize(r.top, r.bottom, false, minHeight, maxHeight);
            break;
    }
}

// Sizes the window to follow a desktop point.
void ApplySizingPoint(SizingState* sizing, WindowHandle window, platform::Point point) {
    // WM_SIZING lets the window change the rect in place before the move, and the changed rect
    // stays as the base of the next step.
    BuildSizingRect(sizing, point);
    platform::SendMessage(window, platform::WM_SIZING, static_cast<uintptr_t>(sizing->edge),
                          reinterpret_cast<intptr_t>(&sizing->rect));
    platform::Point corners[2] = {{sizing->rect.left, sizing->rect.top},
                                  {sizing->rect.right, sizing->rect.bottom}};
    // The rect is in desktop coordinates but a child window moves in its parent's client
    // coordinates, so both corners are mapped there first.
    if (platform::GetWindowStyle(window) & platform::WS_CHILD)
        platform::MapWindowPoints(0, platform::GetParent(window), corners, 2);
    // Width and height are worked out in 64 bits and clamped to 32.
    platform::MoveWindow(window, corners[0].x, corners[0].y,
                         platform::ClampTo32(int64_t{corners[1].x} - corners[0].x),
                         platform::ClampTo32(int64_t{corners[1].y} - corners[0].y), true);
}

// An arrow key while sizing: with no edge yet it picks one, across an edge it
// picks a corner; otherwise it moves the cursor, and the side, 10 pixels.
void SizingArrow(SizingState* sizing, WindowHandle window, uintptr_t key) {
    platform::Point p;
    platform::GetCursorPos(&p);
    const platform::Rect r = sizing->rect;
    struct Pick {
        int32_t edge;
        platform::Point at;
        int32_t shape;
    };
    // An edge of 0 in the pick means the key only nudges the cursor.
    Pick pick{0, {0, 0}, 0};
    const int32_t edge = sizing->edge;
    switch (key) {
        case platform::VK_LEFT:
            // Example: Left with no edge picks the left side and puts the cursor on it at the
            // cursor's height; a second Left then moves that side 10 pixels left, widening the
            // window.
            if (edge == 0)
                pick = {kEdgeLeft, {r.left, p.y}, platform::IDC_SIZEWE};
            else if (edge == kEdgeTop)
                pick = {kEdgeTopLeft, {r.left + 2, r.top + 2}, platform::IDC_SIZENWSE};
            else if (edge == kEdgeBottom)
                pick = {kEdgeBottomLeft, {r.left, r.bottom - 2}, platform::IDC_SIZENESW};
            else
                p.x -= 10;
            break;
        case platform::VK_UP:
            if (edge == 0)
                pick = {kEdgeTop, {p.x, r.top}, platform::IDC_SIZENS};
            else if (edge == kEdgeLeft)
                pick = {kEdgeTopLeft, {r.left + 2, r.top + 2}, platform::IDC_SIZENWSE};
            else if (edge == kEdgeRight)
                pick = {kEdgeTopRight, {r.right - 2, r.top}, platform::IDC_SIZENESW};
            else
                p.y -= 10;
            break;
        case platform::VK_RIGHT:
            if (edge == 0)
                pick = {kEdgeRight, {r.right - 2, p.y}, platform::IDC_SIZEWE};
            else if (edge == kEdgeTop)
                pick = {kEdgeTopRight, {r.right - 2, r.top}, platform::IDC_SIZENESW};
            else if (edge == kEdgeBottom)
                pick = {kEdgeBottomRight, {r.right - 2, r.bottom - 2}, platform::IDC_SIZENWSE};
            else
                p.x += 10;
            break;
        case platform::VK_DOWN:
            if (edge == 0)
                pick = {kEdgeBottom, {p.x, r.bottom - 2}, platform::IDC_SIZENS};
            else if (edge == kEdgeLeft)
                pick = {kEdgeBottomLeft, {r.left, r.bottom - 2}, platform::IDC_SIZENESW};
            else if (edge == kEdgeRight)
                pick = {kEdgeBottomRight, {r.right - 2, r.bottom - 2}, platform::IDC_SIZENWSE};
            else
                p.y += 10;
            break;
    }
    // Picking an edge only moves the cursor and sets its shape; the rect changes with the next
    // move or key.
    if (pick.edge) {
        sizing->edge = pick.edge;
        platform::SetCursorPos(pick.at.x, pick.at.y);
        platform::SetCursor(pick.shape);
    } else {
        // The cursor follows the nudge, so a later mouse move starts from the side's new place.
        platform::SetCursorPos(p.x, p.y);
        ApplySizingPoint(sizing, window, p);
    }
}

bool IsArrowKey(uintptr_t key) {
    return key == platform::VK_LEFT || key == platform::VK_UP || key == platform::VK_RIGHT ||
           key == platform::VK_DOWN;
}

void StartSizing(SizingState* sizing, WindowHandle window, uintptr_t wParam) {
    sizing->active = true;
    sizing->window = window;
    // The low four bits of the SC_SIZE command give the edge; 0 means none yet, sizing chosen from
    // the system menu.
    sizing->edge = static_cast<int32_t>(wParam & 0xF);
    platform::GetWindowRect(window, &sizing->rect);
    sizing->startRect = sizing->rect;

    MinMaxInfo& limits = sizing->limits;
    // Filled from system metrics first; WM_GETMINMAXINFO then lets the window's own handler change
    // them, so that handler limits this loop as well.
    limits = MinMaxInfo{};
    limits.maxSize = {platform::GetSystemMetrics(platform::SM_CXMAXIMIZED),
                      platform::GetSystemMetrics(platform::SM_CYMAXIMIZED)};
    if (platform::GetWindowStyle(window) & platform::WS_BORDER)
        limits.maxPosition = {platform::GetSystemMetrics(platform::SM_CXBORDER),
                              platform::GetSystemMetrics(platform::SM_CYBORDER)};
    else if (platform::GetWindowExStyle(window) & platform::WS_EX_WINDOWEDGE)
        limits.maxPosition = {platform::GetSystemMetrics(platform::SM_CXEDGE),
                              platform::GetSystemMetrics(platform::SM_CYEDGE)};
    limits.minTrackSize = {platform::GetSystemMetrics(platform::SM_CXMINTRACK),
                           platform::GetSystemMetrics(platform::SM_CYMINTRACK)};
    limits.maxTrackSize = {platform::GetSystemMetrics(platform::SM_CXMAXTRACK),
                           platform::GetSystemMetrics(platform::SM_CYMAXTRACK)};
    platform::SendMessage(window, platform::WM_GETMINMAXINFO, 0,
                          reinterpret_cast<intptr_t>(&limits));

    // When the left button's key state reads 0, a button-down is sent to the window before capture
    // is set.
    if (platform::GetKeyState(platform::VK_LBUTTON) == 0)
        platform::SendMessage(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, 0);
    // Capture sends mouse moves here even outside the window, and its loss, from whatever cause,
    // ends the loop at WM_CAPTURECHANGED.
    platform::SetCapture(window);
    // Posted, so the window gets the notice after StartSizing returns.
    platform::PostMessage(window, platform::WM_ENTERSIZEMOVE, 0, 0);
    // Any mouse move clears this, so the cursor is put back only when the whole sizing was done
    // with keys.
    sizing->restoreCursor = sizing->edge == 0;
    if (sizing->restoreCursor) {
        // Sizing chosen from the system menu: the cursor goes back where it
        // was when the loop ends.
        platform::GetCursorPos(&sizing->savedCursor);
        platform::SetCursor(platform::IDC_SIZEALL);
    }
}

}  // namespace

// Called first by the shared window procedure for every message; kNotHandled leaves the message to
// the rest of it.
intptr_t HandleSizingMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    SizingState* sizing = WindowSizing();
    if (!sizing) return kNotHandled;
    // A sized window destroyed mid-loop takes the loop with it.
    if (sizing->active && !platform::IsWindow(sizing->window)) sizing->active = false;

    if (!sizing->active) {
        // Only SC_SIZE starts a loop, masked with 0xFFF0 since its low bits carry the edge, and
        // only while full-window dragging is on; otherwise the default procedure runs its own.
        if (message != platform::WM_SYSCOMMAND || (wParam & 0xFFF0) != platform::SC_SIZE ||
            !platform::DragFullWindows())
            return kNotHandled;
        StartSizing(sizing, window, wParam);
        return 0;  // the desktop's own sizing loop never starts
    }

    // Only the window being sized takes part.
    if (window != sizing->window) return kNotHandled;
    switch (message) {
        case platform::WM_MOUSEMOVE: {
            sizing->restoreCursor = false;
            // Client coordinates come as signed 16-bit halves of lParam; the int16_t casts keep
            // the negative values a captured cursor gives left of or above the client area, before
            // mapping to the desktop.
            platform::Point point{static_cast<int16_t>(platform::LowWord(lParam)),
                                  static_cast<int16_t>(platform::HighWord(lParam))};
            platform::MapWindowPoints(window, 0, &point, 1);
            ApplySizingPoint(sizing, window, point);
            return 0;
        }
        case platform::WM_KEYDOWN:
            // Enter and Escape both end the loop by releasing capture, and the size reached so far
            // stays.
            if (wParam == platform::VK_RETURN || wParam == platform::VK_ESCAPE) {
                platform::ReleaseCapture();
                return 0;
            }
            if (IsArrowKey(wParam)) SizingArrow(sizing, window, wParam);
            // Arrow keys still go on to the rest of the window procedure.
            return kNotHandled;
        case platform::WM_LBUTTONUP:
            // Letting go of the button ends the loop the same way.
            platform::ReleaseCapture();
            return 0;
        case platform::WM_CAPTURECHANGED:
            // Every release of capture ends here: the posted exit notice pairs with the posted
            // WM_ENTERSIZEMOVE, and a cursor saved for a keyboard-only sizing is put back.
            platform::PostMessage(window, platform::WM_EXITSIZEMOVE, 0, 0);
            sizing->active = false;
            if (sizing->restoreCursor)
                platform::SetCursorPos(sizing->savedCursor.x, sizing->savedCursor.y);
            return 0;
    }
    return kNotHandled;
}
