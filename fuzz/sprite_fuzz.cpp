// The sprite loader itself: LoadSpriteFromMemory with the true length on a
// headless full screen of each desktop format, the PNG decoder registered as
// the game does. The input's first byte chooses the format (1 to 7: 8 bits,
// 5-5-5, 5-6-5, 24 bits red low or high, 32 bits red low or high); the rest is
// the picture. A sprite that loads has the picture's size, is drawn, plain and
// blended, partly off the screen, and is released again. The loader's picture
// limit is set to the fuzzing one; nothing else here bounds what a picture may
// ask for: the loader's and the sprite store's own limits do, and libFuzzer's
// memory limits watch them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_limits.h"
#include "platform/headless/headless.h"         // the desktop's pixel format
#include "runtime/core/lifecycle.h"             // StartProgram
#include "runtime/imagedecoder/imagedecoder.h"  // RegisterPngDecoder
#include "runtime/screen/screen.h"
#include "runtime/screen/sprite.h"
#include "runtime/screen/sprite_internal.h"  // SetSpriteLoadLimit
namespace {

constexpr int32_t kFormats = 7;
constexpr int32_t kDepths[kFormats] = {8, 16, 16, 24, 24, 32, 32};
// A small screen: the drawing reaches its edges often.
constexpr int32_t kScreenSide = 48;
constexpr intptr_t kSprite = 1;

int32_t openFormat = 0;

// A full screen of the desktop format `code`, opened once for a run of
// inputs of the same format.
void UseFormat(int32_t code) {
    if (code == openFormat) return;
    if (openFormat) CloseCurrentScreen();
    openFormat = 0;
    if (!headless::SetDesktopPixelFormat(code)) __builtin_trap();
    if (!OpenScreen(kScreenSide, kScreenSide, kDepths[code - 1], "fuzz")) __builtin_trap();
    if (ScreenPixelFormat() != code) __builtin_trap();
    openFormat = code;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartProgram();
    if (!InitScreenLibrary()) __builtin_trap();
    ResetImageDecoders();
    if (!RegisterPngDecoder()) __builtin_trap();
    SetSpriteLoadLimit(kFuzzPictureBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    UseFormat(data[0] % kFormats + 1);
    // A copy of exactly the picture's size, so that any read past it is seen.
    std::vector<uint8_t> picture(data + 1, data + size);
    if (!LoadSpriteFromMemory(kSprite, picture.data(), picture.size())) {
        ReleaseSprite(kSprite);
        return 0;
    }
    int32_t width = GetSpriteWidth(kSprite);
    int32_t height = GetSpriteHeight(kSprite);
    if (width <= 0 || height <= 0) __builtin_trap();
    DrawSpriteTransparent(kSprite, kScreenSide - width / 2, kScreenSide / 2 - height);
    if (kDepths[openFormat - 1] >= 16) DrawSpriteBlended(kSprite, -width / 2, kScreenSide / 2, -1);
    ReleaseSprite(kSprite);
    if (GetSpriteWidth(kSprite) != 0) __builtin_trap();
    return 0;
}
