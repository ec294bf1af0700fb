// Which asset is which: file name, content, size and file format, in the
// order the game's loaders expect them.
#include "catalogue.h"

#include <cstdio>

#include "art.h"
#include "sounds.h"

namespace assetgen {

namespace {

const std::vector<std::string> kRgbColourSpace = {"IHDR", "sRGB", "gAMA", "cHRM", "IDAT", "IEND"};
const std::vector<std::string> kSplashChunks = {"IHDR", "gAMA", "IDAT", "IEND"};

Asset Sound(const std::string& name, const std::vector<int16_t>& samples) {
    return {name, EncodeWav(samples), {}};
}

Asset Bmp(const std::string& name, const Image& image) {
    return {name, EncodeBmp8(image), image};
}

Asset Png(const std::string& name, const Image& image, PngColour colour,
          const std::vector<std::string>& chunks) {
    return {name, EncodePng(image, colour, chunks), image};
}

std::string Numbered(int index, const char* stem, int frame, const char* extension) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d_%s%02d.%s", index, stem, frame, extension);
    return buffer;
}

}  // namespace

std::vector<Asset> BuildCatalogue() {
    std::vector<Asset> assets;
    // Data chunk sizes in bytes: two per sample.
    assets.push_back(Sound("01_shot.wav", SynthShot(41404 / 2)));
    assets.push_back(Sound("02_crash.wav", SynthCrash(100324 / 2)));
    assets.push_back(Sound("03_hit.wav", SynthHit(44874 / 2)));
    assets.push_back(
        Png("04_ship.png", DrawShip(), PngColour::kPalette, {"IHDR", "PLTE", "IDAT", "IEND"}));

    // Rock frames 1 to 10. The game counts its rock frames down from the ninth
    // to the first and starts again at the ninth: nine poses a turn, so frame
    // f shows step 9 - f and the wrap from the first back to the ninth is one
    // step like every other. The tenth frame, which the game never reaches,
    // is the step before the ninth: a count started from it would stay even.
    const int rockSize[10][2] = {{18, 20}, {17, 20}, {19, 20}, {19, 20}, {19, 20},
                                 {17, 20}, {18, 20}, {19, 19}, {17, 20}, {19, 20}};
    for (int f = 1; f <= 10; ++f) {
        const int step = (9 - f + kRockSteps) % kRockSteps;
        assets.push_back(Bmp(Numbered(4 + f, "rock", f, "bmp"),
                             DrawRock(step, rockSize[f - 1][0], rockSize[f - 1][1])));
    }
    for (int f = 1; f <= 4; ++f) {
        assets.push_back(Bmp(Numbered(14 + f, "explosion", f, "bmp"), DrawExplosion(f - 1)));
    }
    assets.push_back(Png("19_fifty.png", DrawFifty(), PngColour::kPalette,
                         {"IHDR", "gAMA", "PLTE", "IDAT", "IEND"}));
    assets.push_back(Png("20_clock.png", DrawClock(), PngColour::kRgb, kRgbColourSpace));
    assets.push_back(Png("21_skull.png", DrawSkull(), PngColour::kRgb, kRgbColourSpace));
    assets.push_back(Png("22_stop.png", DrawStopSign(), PngColour::kRgb, kRgbColourSpace));
    assets.push_back(Png("23_logo.png", DrawLogo(), PngColour::kPalette,
                         {"IHDR", "sRGB", "gAMA", "cHRM", "PLTE", "IDAT", "IEND"}));
    for (int f = 1; f <= 4; ++f) {
        assets.push_back(Png(Numbered(23 + f, "splash", f, "png"), DrawSplash(f - 1),
                             PngColour::kRgb, kSplashChunks));
    }
    return assets;
}

}  // namespace assetgen
