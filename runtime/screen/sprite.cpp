// sprite: the sprite record's release, as the sprite registry calls it.
#include "runtime/screen/sprite.h"

#include "platform/display.h"                // ReleaseSurface
#include "platform/system.h"                 // HeapFree
#include "runtime/core/lifecycle.h"          // ProgramHeap
#include "runtime/core/objects.h"            // FindObject, FreeObject
#include "runtime/screen/screen_internal.h"  // the sprite registry

void ReleaseSprite(intptr_t number) {
    ObjectTable* sprites = Screen().sprites;
    if (!sprites) return;
    auto* sprite = static_cast<SpriteRecord*>(FindObject(sprites, number));
    if (!sprite) return;
    platform::ReleaseSurface(sprite->surface);
    if (sprite->backup) platform::HeapFree(ProgramHeap, sprite->backup);
    FreeObject(sprites, number);
}
