// Game tests: the whole program on the headless backend, driven one pass at a
// time. Each test starts the runtime on fresh virtual clocks and a fresh
// desktop, runs the game's start-up as a test says, and ends and resets
// everything afterwards. Helpers build the field by hand, read what the
// window shows, render reference texts and look at the sounds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "platform/audio/audio.h"  // buffer status
#include "platform/gdi/font.h"     // kFontHeight
#include "platform/headless/headless.h"
#include "runtime/core/date.h"  // CurrentDate
#include "runtime/core/lifecycle.h"
#include "runtime/core/list.h"
#include "runtime/core/objects.h"  // FindObject
#include "runtime/core/random.h"
#include "runtime/drawing/drawing.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/sprite.h"
#include "runtime/sound/sound_internal.h"  // the sound records
#include "runtime/window/window.h"
#include "tests/runtime_fixture.h"

using platform::kFontHeight;

// The display question's answer that asks for a window.
constexpr int32_t kAnswerNo = 7;

// A box of pixels: right and bottom are past its last column and row.
struct Box {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class GameTest : public RuntimeTest {
  protected:
    GameTest() : RuntimeTest(1024, 768) {}

    void SetUp() override {
        RuntimeTest::SetUp();
        // As at program start: the first draw seeds from the tick count.
        UnseedRandom();
    }
    void AfterEnd() override {
        // However the game ended, the end gives every device back.
        EXPECT_EQ(headless::LiveInputDevices(), 0);
        EXPECT_EQ(headless::LiveAudioDevices(), 0);
    }

    // The player answers No: the game runs in window 0, which has the focus.
    // The window's pacing is switched off, so the virtual clocks move only
    // when a test moves them or the game sleeps, and the events that opening
    // the window queued are taken, so a test's own events come first.
    void StartWindowed() {
        headless::QueueMessageBoxAnswer(kAnswerNo);
        ASSERT_TRUE(StartGame());
        window_ = WindowHandleOf(kGameWindow);
        ASSERT_NE(window_, 0);
        ASSERT_EQ(SetFrameLimit(0), 1);
        ASSERT_EQ(ScreenHasFocus(), 1);
        while (PollWindowEvent() != 0) {
        }
    }
    // Windowed, and through the title with Return: the first round is on.
    void StartPlaying() {
        StartWindowed();
        headless::PressKey(KeyReturn);
        ASSERT_EQ(TitlePass(), Step::Play);
        headless::ReleaseKey(KeyReturn);
    }
    // The keys and buttons as a frame reads them, for rules called directly.
    static void ReadInput() {
        ReadMouse();
        ReadKeyboard();
    }

    // ---- The field ----

    static int32_t FieldCount() { return fieldObjects.header ? fieldObjects.header->count : 0; }
    // Copies of the field's objects in list order.
    static std::vector<FieldObject> Field() {
        std::vector<FieldObject> objects;
        for (ListElement* element = fieldObjects.header ? fieldObjects.header->first : nullptr;
             element; element = element->next)
            objects.push_back(*ElementData<FieldObject>(element));
        return objects;
    }
    static std::vector<int16_t> Kinds() {
        std::vector<int16_t> kinds;
        for (const FieldObject& object : Field()) kinds.push_back(object.kind);
        return kinds;
    }
    static void ClearField() { EmptyList(&fieldObjects); }
    // A still object at the end of the field (no random draw), which is
    // current afterwards, as the last of a pass would be.
    static FieldObject& Add(ObjectKind kind, float x, float y) {
        if (FieldCount() > 0) GoToElement(&fieldObjects, FieldCount() - 1);
        ListElement* element = InsertAfterCurrent(&fieldObjects);
        EXPECT_NE(element, nullptr);
        FieldObject& object = *ElementData<FieldObject>(element);
        object = FieldObject{x, y, 0.0f, 0.0f, 0.0f, 0, kind};
        return object;
    }
    static FieldObject& At(int32_t index) {
        return *ElementData<FieldObject>(GoToElement(&fieldObjects, index));
    }
    // Places the object so that the picture `sprite` lies centred on the ship,
    // where their pixels overlap.
    static void PutOnShip(FieldObject& object, intptr_t sprite) {
        int32_t x = RoundHalfToEven(game.shipX) +
                    (GetSpriteWidth(kShipSprite) - GetSpriteWidth(sprite)) / 2;
        int32_t y = RoundHalfToEven(game.shipY) +
                    (GetSpriteHeight(kShipSprite) - GetSpriteHeight(sprite)) / 2;
        object.x = float(x);
        object.y = float(y);
        ASSERT_NE(CheckSpritePixelCollision(kShipSprite, RoundHalfToEven(game.shipX),
                                            RoundHalfToEven(game.shipY), sprite, x, y),
                  0);
    }

    // ---- What the window shows ----

    // Presents the back buffer and reads the window back.
    headless::Picture Shown() const {
        PresentFrame();
        return headless::WindowPicture(window_);
    }
    // A colour as a pixel of the desktop (32 bits, red in the high byte); only
    // the colour's low three bytes reach the pixel.
    static uint32_t PixelOf(uint32_t colour) {
        return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    }
    static uint32_t Grey(int32_t level) { return MakeColour(level, level, level); }
    static std::vector<uint32_t> Region(const headless::Picture& picture, const Box& box) {
        std::vector<uint32_t> pixels;
        for (int32_t y = box.top; y < box.bottom; ++y)
            for (int32_t x = box.left; x < box.right; ++x) pixels.push_back(picture.Pixel(x, y));
        return pixels;
    }
    // Pixels of the box that are exactly this colour.
    static int32_t CountPixels(const headless::Picture& picture, const Box& box, uint32_t colour) {
        int32_t count = 0;
        for (uint32_t pixel : Region(picture, box)) count += pixel == PixelOf(colour);
        return count;
    }
    // The text's width in the screen's font.
    static int32_t Width(const char* text) {
        BeginDrawing(GetScreenOutput());
        int32_t width = MeasureString(text);
        EndDrawing();
        return width;
    }
    static int32_t Centred(const char* text) { return (kScreenWidth - Width(text)) / 2; }
    // Checks that `picture` shows the text in its cell at (x, y) as a lone
    // DrawString on a screen cleared to `background` would: the same glyphs in
    // the same colour, on black or (transparent) on the background. The
    // back buffer is drawn over for the comparison.
    void ExpectText(const headless::Picture& picture, const char* text, int32_t x, int32_t y,
                    uint32_t colour, uint32_t background, bool transparent = false) const {
        SCOPED_TRACE(text);
        FillScreen(background);
        ASSERT_NE(BeginDrawing(GetScreenOutput()), 0);
        if (transparent) SetDrawingMode(DrawingTransparent);
        Box cell{x, y, x + MeasureString(text), y + kFontHeight};
        DrawString(x, y, text, colour, 0);
        EndDrawing();
        headless::Picture reference = Shown();
        EXPECT_EQ(Region(picture, cell), Region(reference, cell))
            << "at " << x << ", " << y << " in " << colour;
    }

    // ---- Sounds ----

    static SoundRecord* SoundOf(intptr_t number) {
        return Sound().sounds ? static_cast<SoundRecord*>(FindObject(Sound().sounds, number))
                              : nullptr;
    }
    // Nothing mixes the sounds here: a sound started stays playing until
    // stopped.
    static bool Playing(intptr_t number) {
        SoundRecord* record = SoundOf(number);
        uint32_t status = 0;
        return record && platform::GetStatus(record->buffer, &status) == platform::DS_OK &&
               (status & platform::DSBSTATUS_PLAYING) != 0;
    }
    static void StopSounds() {
        for (intptr_t number : {kShotSound, kCrashSound, kHitSound})
            if (SoundRecord* record = SoundOf(number)) platform::StopSoundBuffer(record->buffer);
    }

    platform::WindowHandle window_ = 0;
};
