// sprite_draw: drawing sprites onto the back buffer with their transparent
// pixels left out, clipping them to the screen, and filling the back buffer
// with a colour.
#include "platform/display/display.h"        // BltFast, BltColorFill
#include "runtime/core/objects.h"            // FindObject
#include "runtime/screen/screen_internal.h"  // the back buffer, its size, format and active flag
#include "runtime/screen/sprite.h"           // SpriteRecord
#include "runtime/screen/sprite_internal.h"  // ClipSprite, RgbToScreenPixel

namespace {

// The clipping on a screen of W x H; kept where the drawing can inline it,
// which spares the keyed copy a call and a trip through memory per sprite.
inline bool ClipTo(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height,
                   int32_t x, int32_t y, SpriteClip* clip) {
    // Most sprites lie wholly on the screen: copied whole, where they are.
    if (static_cast<uint32_t>(x) <= static_cast<uint32_t>(int64_t{screenWidth} - width) &&
        static_cast<uint32_t>(y) <= static_cast<uint32_t>(int64_t{screenHeight} - height) &&
        width <= screenWidth && height <= screenHeight) {
        *clip = SpriteClip{0, 0, width, height, x, y};
        return true;
    }
    // In 64 bits: positions near the ends of the 32-bit range must not wrap.
    int64_t w = width, h = height;
    if (x >= screenWidth || y >= screenHeight || x <= -w || y <= -h) return false;
    if (x + w > screenWidth) w = screenWidth - int64_t{x};
    if (y + h > screenHeight) h = screenHeight - int64_t{y};
    int64_t sx = 0, sy = 0;
    if (x < 0) {
        sx = -int64_t{x};
        x = 0;
    }
    if (y < 0) {
        sy = -int64_t{y};
        y = 0;
    }
    *clip = SpriteClip{static_cast<int32_t>(sx),
                       static_cast<int32_t>(sy),
                       static_cast<int32_t>(w),
                       static_cast<int32_t>(h),
                       x,
                       y};
    return true;
}

}  // namespace

bool ClipSprite(int32_t width, int32_t height, int32_t x, int32_t y, SpriteClip* clip) {
    ScreenState& screen = Screen();
    return ClipTo(screen.width, screen.height, width, height, x, y, clip);
}

void DrawSpriteTransparent(intptr_t number, int32_t x, int32_t y) {
    ScreenState& screen = Screen();
    auto* sprite = static_cast<SpriteRecord*>(FindObject(screen.sprites, number));
    if (!sprite || !screen.active || !screen.backBuffer) return;
    SpriteClip clip;
    if (!ClipTo(screen.width, screen.height, sprite->width, sprite->height, x, y, &clip)) return;
    platform::Rect source{clip.sourceLeft, clip.sourceTop, clip.sourceRight, clip.sourceBottom};
    platform::BltFast(screen.backBuffer, clip.x, clip.y, sprite->surface, &source, true);
}

uint32_t RgbToScreenPixel(uint32_t red, uint32_t green, uint32_t blue) {
    // By the format code, not the depth: a 5-5-5 screen is 16 bits deep too.
    switch (Screen().pixelFormat) {
        case 2:
            return (blue >> 3) + ((green >> 3) << 5) + ((red >> 3) << 10);
        case 3:
            return (blue >> 3) + ((green >> 2) << 5) + ((red >> 3) << 11);
        case 4:
        case 6:
            return red + (green << 8) + (blue << 16);
        case 5:
        case 7:
            return blue + (green << 8) + (red << 16);
        default:
            return 0;
    }
}

void FillScreen(uint32_t colour) {
    ScreenState& screen = Screen();
    if (!screen.backBuffer) return;
    uint32_t pixel = RgbToScreenPixel(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    platform::BltColorFill(screen.backBuffer, nullptr, pixel);
}
