// sprite: the sprite store: making sprite surfaces and blank sprites,
// releasing them, their sizes, and the sprites' drawing output.
#include "runtime/screen/sprite.h"

#include "platform/display/display.h"        // surfaces, locks, fills, colour keys
#include "platform/system/system.h"          // HeapFree
#include "runtime/core/lifecycle.h"          // ProgramHeap
#include "runtime/core/objects.h"            // AllocateObject, FindObject, FreeObject
#include "runtime/drawing/drawing.h"         // DrawingOutputGone
#include "runtime/drawing/drawing_output.h"  // DrawingOutput
#include "runtime/screen/screen_internal.h"  // the sprite registry, the screen's format
#include "runtime/screen/sprite_internal.h"  // CreateSpriteSurface

namespace {

// The one drawing on a sprite that may be in progress, and its output.
SurfaceDrawing drawing;

// The output's stop routine, and the end of a sprite drawing for any other
// reason: the drawing library learns that the output is gone.
void EndSpriteDrawing() {
    StopSurfaceDrawing(&drawing);
    DrawingOutputGone(EndSpriteDrawing);
}

platform::DeviceContext* SpriteContext() {
    return SurfaceDrawingContext(&drawing);
}

uint8_t* SpritePixels() {
    return SurfaceDrawingPixels(&drawing);
}

SpriteRecord* FindSprite(intptr_t number) {
    return static_cast<SpriteRecord*>(FindObject(Screen().sprites, number));
}

}  // namespace

platform::Surface* CreateSpriteSurface(SpriteRecord* sprite, int32_t width, int32_t height,
                                       int32_t sourceDepth) {
    ScreenState& screen = Screen();
    sprite->surface = nullptr;
    sprite->width = static_cast<int16_t>(width);
    sprite->height = static_cast<int16_t>(height);
    sprite->backup = nullptr;
    sprite->mask = nullptr;
    if (sourceDepth != 0 && sourceDepth != screen.depth && (sourceDepth < 16 || screen.depth < 16))
        return nullptr;
    // Sprites belong to the open screen: without one there is no format to
    // make them in. Sizes the record cannot hold are refused too.
    if (!screen.openedWidth || !screen.device || width != sprite->width || height != sprite->height)
        return nullptr;
    platform::Surface* surface = nullptr;
    if (platform::CreateSurface(screen.device, platform::SurfaceKind::OffScreen, width, height,
                                &surface) != platform::DD_OK)
        return nullptr;
    sprite->surface = surface;
    return surface;
}

intptr_t CreateBlankSprite(intptr_t number, int32_t width, int32_t height) {
    ScreenState& screen = Screen();
    auto* sprite = static_cast<SpriteRecord*>(AllocateObject(screen.sprites, number));
    if (!sprite) return 0;
    platform::Surface* surface = CreateSpriteSurface(sprite, width, height, screen.depth);
    if (!surface) {
        // An auto-numbered record that never held a sprite goes at once.
        if (number == AutoNumber) FreeObject(screen.sprites, reinterpret_cast<intptr_t>(sprite));
        return 0;
    }
    platform::BltColorFill(surface, nullptr, 0);
    platform::SetColorKey(surface, 0, 0);
    return number == AutoNumber ? reinterpret_cast<intptr_t>(sprite)
                                : reinterpret_cast<intptr_t>(surface);
}

void ReleaseSprite(intptr_t number) {
    ObjectTable* sprites = Screen().sprites;
    if (!sprites) return;
    SpriteRecord* sprite = FindSprite(number);
    if (!sprite) return;
    // A drawing on this sprite cannot outlive its surface.
    if (drawing.surface && drawing.surface == sprite->surface) EndSpriteDrawing();
    platform::ReleaseSurface(sprite->surface);
    if (sprite->backup) platform::HeapFree(ProgramHeap, sprite->backup);
    if (sprite->mask) platform::HeapFree(ProgramHeap, sprite->mask);
    FreeObject(sprites, number);
}

int32_t GetSpriteWidth(intptr_t number) {
    SpriteRecord* sprite = FindSprite(number);
    return sprite ? sprite->width : 0;
}

int32_t GetSpriteHeight(intptr_t number) {
    SpriteRecord* sprite = FindSprite(number);
    return sprite ? sprite->height : 0;
}

DrawingOutput* GetSpriteOutput(intptr_t number) {
    if (drawing.surface) {
        // An output handed out and not yet stopped is refused, unless a
        // drawing is in progress on it: BeginDrawing would end that drawing
        // first anyway, and the new one must find the record free.
        if (!DrawingOutputGone(EndSpriteDrawing)) return nullptr;
        EndSpriteDrawing();
    }
    SpriteRecord* sprite = FindSprite(number);
    if (!sprite || !sprite->surface) return nullptr;
    return StartSurfaceDrawing(&drawing, sprite->surface, EndSpriteDrawing, SpriteContext,
                               SpritePixels);
}
