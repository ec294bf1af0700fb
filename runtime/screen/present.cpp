// present: showing the back buffer, pacing windowed presents, the hidden
// window's handling of focus loss, and saving and restoring sprite pixels
// around a display that may be taken away.
#include <cstring>  // memcpy

#include "platform/display/display.h"        // flip, copies, locks, restore
#include "platform/system/system.h"          // counter, sleep, ProgramHeap blocks
#include "platform/windows/windows.h"        // messages, foreground window
#include "runtime/core/lifecycle.h"          // ProgramHeap
#include "runtime/core/objects.h"            // ForEachObject over the sprites
#include "runtime/input/input_internal.h"    // the mouse device, given up on focus loss
#include "runtime/screen/screen.h"           // PresentFrame, ScreenHasFocus, SetFrameLimit
#include "runtime/screen/screen_internal.h"  // state, shared routines
#include "runtime/screen/sprite.h"           // SpriteRecord

namespace {

void RunLostFocusRoutine() {
    ScreenState& screen = Screen();
    if (screen.lostFocus && !screen.lostFocusDone) screen.lostFocus();
    screen.lostFocusDone = true;
}

int BackUpSprite(intptr_t, void* record, void*) {
    auto* sprite = static_cast<SpriteRecord*>(record);
    if (sprite->backup || !sprite->surface) return 1;
    ScreenState& screen = Screen();
    platform::Surface* copy = nullptr;
    if (!screen.device ||
        platform::CreateSurface(screen.device, platform::SurfaceKind::SystemMemory,
                                platform::SurfaceWidth(sprite->surface),
                                platform::SurfaceHeight(sprite->surface), &copy) != platform::DD_OK)
        return 1;
    platform::LockedSurface locked{};
    if (platform::Blt(copy, nullptr, sprite->surface, nullptr) == platform::DD_OK &&
        platform::Lock(copy, &locked) == platform::DD_OK) {
        size_t rowBytes = static_cast<size_t>(locked.pitch);
        size_t rows = static_cast<size_t>(locked.height);
        auto* block = static_cast<uint8_t*>(
            platform::HeapAllocate(ProgramHeap, rowBytes * rows + sizeof(int32_t)));
        if (block) {
            int32_t pitch = locked.pitch;
            std::memcpy(block, &pitch, sizeof pitch);
            std::memcpy(block + sizeof pitch, locked.pixels, rowBytes * rows);
            sprite->backup = block;
        }
        platform::Unlock(copy);
    }
    platform::ReleaseSurface(copy);
    return 1;
}

// `kept` becomes true when a backup stays for a later try.
int RestoreSprite(intptr_t, void* record, void* kept) {
    auto* sprite = static_cast<SpriteRecord*>(record);
    if (!sprite->surface) return 1;
    if (platform::IsLost(sprite->surface) == platform::DDERR_SURFACELOST)
        platform::Restore(sprite->surface);
    if (!sprite->backup) return 1;
    platform::LockedSurface locked{};
    // A surface that cannot be locked now keeps its backup for a later try.
    if (platform::Lock(sprite->surface, &locked) != platform::DD_OK) {
        *static_cast<bool*>(kept) = true;
        return 1;
    }
    int32_t savedPitch;
    std::memcpy(&savedPitch, sprite->backup, sizeof savedPitch);
    const uint8_t* row = sprite->backup + sizeof savedPitch;
    // The saved rows and the surface's rows may differ in length: copy what
    // fits in both.
    size_t rowBytes = static_cast<size_t>(savedPitch < locked.pitch ? savedPitch : locked.pitch);
    int32_t rows = sprite->height < locked.height ? sprite->height : locked.height;
    for (int32_t y = 0; y < rows; ++y) {
        std::memcpy(locked.pixels + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch), row,
                    rowBytes);
        row += savedPitch;
    }
    platform::Unlock(sprite->surface);
    platform::HeapFree(ProgramHeap, sprite->backup);
    sprite->backup = nullptr;
    return 1;
}

int DropSpriteBackup(intptr_t, void* record, void*) {
    auto* sprite = static_cast<SpriteRecord*>(record);
    if (sprite->backup) platform::HeapFree(ProgramHeap, sprite->backup);
    sprite->backup = nullptr;
    return 1;
}

}  // namespace

void PresentFrame() {
    EndScreenDrawing();
    if (Screen().present) Screen().present();
}

void FlipFullScreen() {
    platform::Message message;
    while (platform::PeekMessage(&message, true)) {
        platform::TranslateMessage(&message);
        platform::DispatchMessage(&message);
    }
    ScreenState& screen = Screen();
    // Nothing is shown while the full screen lacks the focus; the pump above
    // may also have closed it.
    if (!screen.active || !screen.primary || screen.windowed) return;
    platform::DisplayResult flipped = platform::Flip(screen.primary);
    if (flipped == platform::DD_OK) {
        // The display stayed: backups taken for a loss that did not come are
        // stale from now on. They go, and the next loss takes fresh ones.
        if (screen.spritesBackedUp) DropSpriteBackups();
        return;
    }
    if (flipped != platform::DDERR_SURFACELOST) return;

    // The display was taken away and is back: take it again, then put the
    // sprites' pixels back. This frame is not shown; the next one is.
    platform::SetCooperativeLevel(screen.device, screen.screenWindow,
                                  platform::DDSCL_EXCLUSIVE | platform::DDSCL_FULLSCREEN);
    platform::SetDisplayMode(screen.device, screen.width, screen.height, screen.depth);
    platform::RestoreAllSurfaces(screen.device);
    platform::ShowWindow(screen.screenWindow, platform::SW_SHOWMAXIMIZED);
    RestoreAllSprites();
    // An 8-bit screen's palette is the display layer's fixed one: nothing to
    // set again.
}

void BlitWindowedScreen() {
    ScreenState& screen = Screen();
    if (!screen.primary || !screen.backBuffer) return;
    platform::Rect destination;
    platform::Rect source;
    PlaceBackBuffer(&destination, &source);
    WaitFrameTick();
    // Keep the copy off the lines the display is drawing: wait until the scan
    // line is past the destination or the vertical blank has begun (here the
    // scan line is never known, which reads as the vertical blank).
    int32_t screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    uint32_t line = 0;
    while (platform::GetScanLine(screen.device, &line) == platform::DD_OK &&
           static_cast<int64_t>(line) <= destination.bottom &&
           static_cast<int64_t>(line) <= screenHeight) {
    }
    platform::Blt(screen.primary, &destination, screen.backBuffer, &source);
}

int32_t SetFrameLimit(int32_t rate) {
    uint64_t frequency = platform::PerformanceFrequency();
    if (frequency == 0 || rate < 0) return 0;
    FrameLimit& limit = Screen().frameLimit;
    limit.setByWindowed = false;
    limit.rate = rate;
    // rate + 1: 61 periods a second for the rate 60.
    limit.period = static_cast<int64_t>(frequency / (static_cast<uint64_t>(rate) + 1));
    limit.last = 0;
    limit.resynchronise = true;
    return 1;
}

void WaitFrameTick() {
    FrameLimit& limit = Screen().frameLimit;
    if (limit.rate == 0 || platform::PerformanceFrequency() == 0) return;
    uint64_t now = platform::PerformanceCounter();
    // After a new limit, and should the counter ever run backwards, the wait
    // starts from here: the first present waits one whole period.
    if (limit.resynchronise || now < limit.last) {
        limit.last = now;
        limit.resynchronise = false;
    }
    // Due more than a period after the last present: one sleep to that
    // moment, with no spinning. A counter that a sleep does not move ends
    // the wait rather than hang it.
    uint64_t due = limit.last + static_cast<uint64_t>(limit.period) + 1;
    while (now < due) {
        platform::SleepUntil(due);
        uint64_t after = platform::PerformanceCounter();
        if (after == now) break;
        now = after;
    }
    // The next present is due a period after this one was due, not after it
    // came: a sleep that ends late, as on a busy machine, does not slow the
    // game down, the next wait is that much shorter. A present a whole
    // period late or more (a stall, a long frame) starts the count afresh
    // from itself, so no run of presents follows to catch up.
    bool onTime = now >= due && now - due < static_cast<uint64_t>(limit.period);
    limit.last = onTime ? due : now;
}

intptr_t HiddenWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
    ScreenState& screen = Screen();
    switch (message) {
        case platform::WM_KEYUP:
        case platform::WM_SYSKEYUP:
            // Alt or Tab let go: likely a switch to another program on its way.
            if (wParam == platform::VK_TAB || wParam == platform::VK_MENU) RunLostFocusRoutine();
            return 0;
        case platform::WM_ACTIVATE:
            if (screen.windowed) return 0;
            if (platform::LowWord(wParam) != 0) {
                screen.active = true;
                screen.lostFocusDone = false;
            } else {
                RunLostFocusRoutine();
                screen.active = false;
                UnacquireMouse();
            }
            return 0;
        case platform::WM_PAINT:
            platform::BeginPaint(window);
            platform::EndPaint(window);
            return 1;
        case platform::WM_ERASEBKGND:
            return 1;
        case platform::WM_CLOSE:
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONUP:
        case platform::WM_RBUTTONDOWN:
        case platform::WM_RBUTTONUP:
            return 0;
        default:
            return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

int32_t ScreenHasFocus() {
    ScreenState& screen = Screen();
    if (screen.windowed)
        return platform::GetForegroundWindow() == screen.screenWindow && screen.screenWindow;
    return screen.active;
}

void BackUpAllSprites() {
    ScreenState& screen = Screen();
    if (!screen.sprites) return;
    ForEachObject(screen.sprites, BackUpSprite, nullptr);
    screen.spritesBackedUp = true;
}

void RestoreAllSprites() {
    ScreenState& screen = Screen();
    if (!screen.sprites) return;
    bool kept = false;
    ForEachObject(screen.sprites, RestoreSprite, &kept);
    screen.spritesBackedUp = kept;
}

void DropSpriteBackups() {
    ScreenState& screen = Screen();
    if (screen.sprites) ForEachObject(screen.sprites, DropSpriteBackup, nullptr);
    screen.spritesBackedUp = false;
    // The loss these backups were for is over: the next one runs the
    // lost-focus routine again.
    screen.lostFocusDone = false;
}
