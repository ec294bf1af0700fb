// The icon is one 64 x 64 scene at the art's own scale: the jet over the
// water under a night sky, rocks coming at it. Larger icons repeat its pixels
// (the art stays crisp), smaller ones average them, so every size shows the
// same picture.
#include "icons.h"

#include <numeric>  // std::gcd

#include "art.h"
#include "formats.h"

namespace assetgen {

namespace {

constexpr int kScene = 64;
constexpr int kWaterTop = 52;

Image DrawScene() {
    Image scene(kScene, kScene);
    // Sky from deep blue at the top to near black at the water; never pure
    // black, which the art pastes over.
    for (int y = 0; y < kWaterTop; ++y) {
        const Rgb sky = Mix({26, 30, 72}, {6, 6, 18}, double(y) / (kWaterTop - 1));
        for (int x = 0; x < kScene; ++x) scene.Set(x, y, sky);
    }
    const int stars[][3] = {{5, 6, 150},  {17, 3, 110}, {27, 12, 180}, {58, 4, 120},  {48, 30, 140},
                            {9, 44, 100}, {30, 47, 90}, {60, 40, 160}, {22, 27, 100}, {40, 2, 90}};
    for (const auto& star : stars) {
        scene.Set(star[0], star[1], Rgb{uint8_t(star[2]), uint8_t(star[2]), uint8_t(star[2])});
    }
    // The water band in the game's colours, its surface a little lighter.
    for (int y = kWaterTop; y < kScene; ++y) {
        const Rgb water = y == kWaterTop ? Rgb{44, 44, 120} : Rgb{20, 20, 70};
        for (int x = 0; x < kScene; ++x) scene.Set(x, y, water);
    }
    scene.Paste(DrawRock(2, 26, 28), 35, 5);
    scene.Paste(DrawRock(6, 13, 14), 46, 35);
    scene.Paste(DrawShip(), 4, 25);
    return scene;
}

// The scene at `size` pixels: each of its pixels repeated up, then blocks
// averaged down (a size of 48 repeats by 3 and averages by 4).
Image AtSize(const Image& scene, int size) {
    const int common = std::gcd(size, kScene);
    const int up = size / common;
    const int down = kScene / common;
    Image icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < down; ++dy) {
                for (int dx = 0; dx < down; ++dx) {
                    const Rgb c = scene.Get((x * down + dx) / up, (y * down + dy) / up);
                    r += c.r, g += c.g, b += c.b;
                }
            }
            const int n = down * down;
            icon.Set(
                x, y,
                Rgb{uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)});
        }
    }
    return icon;
}

}  // namespace

std::vector<Asset> BuildIcons() {
    const Image scene = DrawScene();
    std::vector<Asset> icons;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        Image icon = AtSize(scene, size);
        Bytes bytes =
            EncodePng(icon, PngColour::kRgb, {"IHDR", "sRGB", "gAMA", "cHRM", "IDAT", "IEND"});
        icons.push_back({"rockhail-" + std::to_string(size) + ".png", std::move(bytes), icon});
    }
    return icons;
}

}  // namespace assetgen
