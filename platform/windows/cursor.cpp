// cursor: the cursor's display count, position, confinement and shape; common
// to every backend.
//
// The state lives here; the backend is told what the outside must show. The
// position stays on the desktop and inside the confining rectangle, whose
// right and bottom edges are outside it, as a desktop keeps them.
// Depends on: backend.h (showing, moving, confining, shaping the real cursor),
// window_system.h.
#include <algorithm>  // std::clamp, std::max
#include <climits>    // INT32_MIN, INT32_MAX

#include "platform/backend.h"
#include "platform/system/clamp.h"  // ClampWithin
#include "platform/windows/window_system.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

struct Cursor {
    int32_t displayCount = 0;
    Point position{0, 0};
    // The real cursor is known to be at the position: put there, or
    // reported there and not gone off the program's windows since.
    bool placed = false;
    bool confined = false;
    Rect clip{0, 0, 0, 0};
    int32_t shape = IDC_ARROW;
};

Cursor cursor;

Point Kept(Point point) {
    point.x = ClampWithin(point.x, 0, backend::DesktopWidth());
    point.y = ClampWithin(point.y, 0, backend::DesktopHeight());
    if (cursor.confined) {
        point.x = ClampWithin(point.x, cursor.clip.left, cursor.clip.right);
        point.y = ClampWithin(point.y, cursor.clip.top, cursor.clip.bottom);
    }
    return point;
}

// Moves the real cursor, unless it is known to be there already: a program
// that puts the cursor back where it is every frame costs the desktop nothing.
void Place(Point point) {
    bool same = point.x == cursor.position.x && point.y == cursor.position.y;
    cursor.position = point;
    if (same && cursor.placed) return;
    backend::MoveCursor(point);
    cursor.placed = true;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

int32_t ShowCursor(bool show) {
    if (show && cursor.displayCount < INT32_MAX) ++cursor.displayCount;
    if (!show && cursor.displayCount > INT32_MIN) --cursor.displayCount;
    backend::ShowCursor(cursor.displayCount >= 0);
    return cursor.displayCount;
}

bool GetCursorPos(Point* point) {
    if (!point) return false;
    *point = cursor.position;
    return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
    Place(Kept(Point{x, y}));
    return true;
}

bool ClipCursor(const Rect* rect) {
    // The desktop is told only what changed: the same confinement, set again
    // every frame, is no news.
    if (!rect) {
        if (cursor.confined) backend::ConfineCursor(nullptr);
        cursor.confined = false;
        return true;
    }
    bool same = cursor.confined && SameRect(cursor.clip, *rect);
    cursor.confined = true;
    cursor.clip = *rect;
    if (!same) backend::ConfineCursor(&cursor.clip);
    Point kept = Kept(cursor.position);
    if (kept.x != cursor.position.x || kept.y != cursor.position.y) Place(kept);
    return true;
}

int32_t SetCursor(int32_t shape) {
    int32_t previous = cursor.shape;
    cursor.shape = shape;
    backend::SetCursorShape(shape);
    return previous;
}

void DesktopCursorMoved(Point position) {
    cursor.position = position;
    cursor.placed = true;
}

void DesktopCursorLeft() {
    cursor.placed = false;
}

CursorState GetCursorState() {
    return CursorState{cursor.displayCount, cursor.position, cursor.confined, cursor.clip,
                       cursor.shape};
}

void ResetCursor() {
    cursor = Cursor{};
}

}  // namespace platform
