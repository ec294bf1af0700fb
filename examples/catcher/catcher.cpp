// catcher: the game. Its pictures and its sound are made in memory at start:
// a BMP for each sprite and a RIFF WAV for the chime, loaded by object number
// as a program would load them from its own data.
#include "catcher.h"

#include <rockhail/runtime.h>

#include <algorithm>    // std::min
#include <cstdio>       // snprintf
#include <string_view>  // the chunk names
#include <vector>

Catcher catcher;

namespace {

// Object numbers: each library has its own table, so sprites and sounds may
// both start at 0.
constexpr intptr_t kCupSprite = 0;
constexpr intptr_t kGemSprite = 1;
constexpr intptr_t kChime = 0;

constexpr int32_t kCupSpeed = 4;  // pixels a frame
constexpr int32_t kGemSpeed = 2;
constexpr uint32_t kSky = 0x402010;  // dark blue

// The pad's buttons as the game's keys.
void SetCatcherPadKeys() {
    int32_t keys[PadButtonCount] = {};
    keys[PadLeft] = KeyLeft;
    keys[PadRight] = KeyRight;
    keys[PadBack] = KeyEscape;
    SetPadKeys(keys, PadButtonCount);
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP of width x height whose pixel (x, y) is shape(x, y), a colour
// (0, black, is transparent in a sprite).
template <typename Shape>
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, Shape shape) {
    uint32_t rowLength = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    uint32_t size = 54 + rowLength * static_cast<uint32_t>(height);
    std::vector<uint8_t> bmp = {'B', 'M'};
    PutLittleEndian(bmp, size, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);  // where the pixels start
    PutLittleEndian(bmp, 40, 4);  // the info header's size
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);   // planes
    PutLittleEndian(bmp, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutLittleEndian(bmp, 0, 4);
    for (int32_t y = height - 1; y >= 0; --y) {  // the bottom row first
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour = shape(x, y);
            bmp.push_back(static_cast<uint8_t>(colour >> 16));  // blue, green, red
            bmp.push_back(static_cast<uint8_t>(colour >> 8));
            bmp.push_back(static_cast<uint8_t>(colour));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowLength; ++pad)
            bmp.push_back(0);
    }
    return bmp;
}

// A RIFF WAV of a tenth of a second: a square wave falling from 1320 Hz.
std::vector<uint8_t> MakeChime() {
    constexpr uint32_t kRate = 22050;
    constexpr uint32_t kSamples = kRate / 10;
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
    PutLittleEndian(wav, 36 + kSamples * 2, 4);
    for (char c : std::string_view("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    PutLittleEndian(wav, 16, 4);  // the format's size
    PutLittleEndian(wav, 1, 2);   // PCM
    PutLittleEndian(wav, 1, 2);   // mono
    PutLittleEndian(wav, kRate, 4);
    PutLittleEndian(wav, kRate * 2, 4);  // bytes a second
    PutLittleEndian(wav, 2, 2);          // bytes a frame
    PutLittleEndian(wav, 16, 2);         // bits a sample
    for (char c : std::string_view("data")) wav.push_back(static_cast<uint8_t>(c));
    PutLittleEndian(wav, kSamples * 2, 4);
    for (uint32_t i = 0; i < kSamples; ++i) {
        uint32_t period = kRate / (1320 - i / 4);
        int32_t level =
            (i % period < period / 2 ? 8000 : -8000) * int32_t(kSamples - i) / int32_t(kSamples);
        PutLittleEndian(wav, static_cast<uint32_t>(level), 2);
    }
    return wav;
}

bool Fail(const char* what) {
    ShowMessage("Catcher", what);
    return false;
}

bool OpenDisplay(bool fullScreen) {
    if (fullScreen) return OpenScreen(kCatcherWidth, kCatcherHeight, 32, "Catcher") != 0;
    return OpenWindow(kCatcherWindow, 0, 0, kCatcherWidth, kCatcherHeight, "Catcher",
                      WindowTitled | WindowCentred) &&
           OpenWindowedScreen(WindowHandleOf(kCatcherWindow), 0, 0, kCatcherWidth, kCatcherHeight,
                              0, 0, 0);
}

void DropGem() {
    catcher.gemX = RandomUpTo(kCatcherWidth - GetSpriteWidth(kGemSprite));
    catcher.gemY = -GetSpriteHeight(kGemSprite);
}

void DrawScore() {
    char text[64];
    std::snprintf(text, sizeof text, "Caught %d  Missed %d", catcher.caught, catcher.missed);
    if (!BeginDrawing(GetScreenOutput())) return;
    SetDrawingMode(DrawingTransparent);
    DrawString(4, 4, text, kTextColour, 0);
    EndDrawing();
}

}  // namespace

bool StartCatcher(bool fullScreen) {
    catcher = Catcher{};
    SetCatcherPadKeys();
    if (!InitScreenLibrary() || !OpenKeyboard() || !StartSoundSystem()) {
        return Fail("The screen, keyboard or sound could not be opened.");
    }
    if (!OpenDisplay(fullScreen)) return Fail("The screen could not be opened.");

    // A cup: its sides and bottom solid, its inside transparent.
    std::vector<uint8_t> cup = MakeBmp(
        32, 12, [](int32_t x, int32_t y) { return x < 3 || x >= 29 || y >= 9 ? kCupColour : 0; });
    // A gem: a diamond, transparent outside it.
    std::vector<uint8_t> gem = MakeBmp(10, 10, [](int32_t x, int32_t y) {
        int32_t dx = x < 5 ? 4 - x : x - 5, dy = y < 5 ? 4 - y : y - 5;
        return dx + dy <= 4 ? 0xFF40C0u : 0u;
    });
    std::vector<uint8_t> chime = MakeChime();
    if (!LoadSpriteFromMemory(kCupSprite, cup.data(), cup.size()) ||
        !LoadSpriteFromMemory(kGemSprite, gem.data(), gem.size()) ||
        !CreateSoundFromMemory(kChime, chime.data(), chime.size())) {
        return Fail("The pictures or the sound could not be made.");
    }
    catcher.cupX = (kCatcherWidth - GetSpriteWidth(kCupSprite)) / 2;
    catcher.cupY = kCatcherHeight - GetSpriteHeight(kCupSprite) - 4;
    DropGem();
    return true;
}

bool CatcherFrame() {
    int32_t event = PollWindowEvent();
    PresentFrame();
    FillScreen(kSky);
    if (!ScreenHasFocus()) {
        SleepMilliseconds(20);  // paused: wait for the focus to come back
        return event != WindowClosedEvent;
    }
    ReadKeyboard();
    if (IsKeyDown(KeyEscape) || event == WindowClosedEvent) return false;

    int32_t maxX = kCatcherWidth - GetSpriteWidth(kCupSprite);
    if (IsKeyDown(KeyLeft) && catcher.cupX > 0) catcher.cupX -= std::min(kCupSpeed, catcher.cupX);
    if (IsKeyDown(KeyRight) && catcher.cupX < maxX) {
        catcher.cupX += std::min(kCupSpeed, maxX - catcher.cupX);
    }
    catcher.gemY += kGemSpeed;
    if (CheckSpritePixelCollision(kCupSprite, catcher.cupX, catcher.cupY, kGemSprite, catcher.gemX,
                                  catcher.gemY)) {
        ++catcher.caught;
        StartSound(kChime, kSoundExtraVoice);  // a quick second catch rings over the first
        DropGem();
    } else if (catcher.gemY >= kCatcherHeight) {
        ++catcher.missed;
        DropGem();
    }
    DrawSpriteTransparent(kGemSprite, catcher.gemX, catcher.gemY);
    DrawSpriteTransparent(kCupSprite, catcher.cupX, catcher.cupY);
    DrawScore();
    return true;
}
