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
#include "platform/window_system.h"
#include "platform/windows.h"

namespace platform {

namespace {

struct Cursor {
    int32_t displayCount = 0;
    Point position{0, 0};
    bool confined = false;
    Rect clip{0, 0, 0, 0};
    int32_t shape = IDC_ARROW;
};

Cursor cursor;

int32_t Within(int32_t value, int32_t low, int32_t end) {
    int64_t high = std::max<int64_t>(low, int64_t{end} - 1);
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

Point Kept(Point point) {
    point.x = Within(point.x, 0, backend::DesktopWidth());
    point.y = Within(point.y, 0, backend::DesktopHeight());
    if (cursor.confined) {
        point.x = Within(point.x, cursor.clip.left, cursor.clip.right);
        point.y = Within(point.y, cursor.clip.top, cursor.clip.bottom);
    }
    return point;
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
    cursor.position = Kept(Point{x, y});
    backend::MoveCursor(cursor.position);
    return true;
}

bool ClipCursor(const Rect* rect) {
    cursor.confined = rect != nullptr;
    if (!rect) {
        backend::ConfineCursor(nullptr);
        return true;
    }
    cursor.clip = *rect;
    backend::ConfineCursor(&cursor.clip);
    Point kept = Kept(cursor.position);
    if (kept.x != cursor.position.x || kept.y != cursor.position.y) {
        cursor.position = kept;
        backend::MoveCursor(kept);
    }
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
}

CursorState GetCursorState() {
    return CursorState{cursor.displayCount, cursor.position, cursor.confined, cursor.clip,
                       cursor.shape};
}

void ResetCursor() {
    cursor = Cursor{};
}

}  // namespace platform
