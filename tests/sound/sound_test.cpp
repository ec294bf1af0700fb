#include "runtime/sound/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/audio/audio.h"
#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/objects.h"
#include "runtime/sound/sound_internal.h"
#include "tests/runtime_fixture.h"
#include "tests/sound/wav_builder.h"

namespace {

using namespace wavtest;

// 22050 Hz on a 44100 Hz output: each sample lands on every second frame.
constexpr int32_t kFramesPerSample = headless::kAudioRate / 22050;

// Samples 1000, 2000, 3000, ...: a frame tells how far into the sound it is.
std::vector<int16_t> Ramp(int32_t count) {
    std::vector<int16_t> samples;
    for (int32_t i = 1; i <= count; ++i) samples.push_back(static_cast<int16_t>(i * 1000 % 30000));
    return samples;
}

std::vector<int16_t> Constant(int32_t count, int16_t value) {
    return std::vector<int16_t>(static_cast<size_t>(count), value);
}

// The left samples of the next `frames` output frames.
std::vector<int16_t> MixLeft(int32_t frames) {
    std::vector<int16_t> mixed = headless::MixFrames(frames);
    std::vector<int16_t> left;
    for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
    return left;
}

class SoundTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_NE(StartSoundSystem(), 0);
    }
    void AfterEnd() override {
        // The end gives back every buffer, voice and device.
        EXPECT_EQ(headless::LiveSoundBuffers(), 0);
        EXPECT_EQ(headless::LiveAudioDevices(), 0);
    }

    static intptr_t Create(intptr_t number, const std::vector<uint8_t>& wav) {
        return CreateSound(number, wav.data(), wav.size());
    }
    static SoundRecord* Record(intptr_t number) {
        return static_cast<SoundRecord*>(FindObject(Sound().sounds, number));
    }
    static int32_t Voices(intptr_t number) {
        int32_t count = 0;
        for (void* v = Record(number)->voices; v; v = OlderNode(v)) ++count;
        return count;
    }
    static uint32_t Status(platform::SoundBuffer* buffer) {
        uint32_t status = 0;
        platform::GetStatus(buffer, &status);
        return status;
    }
};

TEST_F(SoundTest, ASoundPlaysItsSamplesAtTheirRateAndEnds) {
    ASSERT_NE(Create(0, MonoWav(Ramp(8))), 0);
    ASSERT_EQ(StartSoundOnce(0), 1);
    std::vector<int16_t> left = MixLeft(8 * kFramesPerSample + 4);
    // Every second frame is a sample, the ones between lie halfway.
    EXPECT_EQ(left[0], 1000);
    EXPECT_EQ(left[1], 1500);
    EXPECT_EQ(left[2], 2000);
    EXPECT_EQ(left[14], 8000);
    EXPECT_EQ(left[16], 0);  // over after its 8 samples
    EXPECT_EQ(Status(Record(0)->buffer), 0u);
}

TEST_F(SoundTest, StartingAgainRestartsFromTheFirstSample) {
    ASSERT_NE(Create(0, MonoWav(Ramp(200))), 0);
    ASSERT_EQ(StartSoundOnce(0), 1);
    EXPECT_EQ(MixLeft(20)[18], 10000);
    ASSERT_EQ(StartSoundOnce(0), 1);
    std::vector<int16_t> left = MixLeft(140);
    // The cut-off instance fades out for a few milliseconds (no click) under
    // the new one, which starts from its first sample; after the fade only
    // the new one plays: frame 130 is its sample 65, not the sum of two.
    EXPECT_GT(left[0], 1000);
    EXPECT_EQ(left[130], 6000);
    EXPECT_EQ(Voices(0), 0);
}

TEST_F(SoundTest, ExtraVoicesOverlapAndLeaveTheSoundItselfSilent) {
    ASSERT_NE(Create(0, MonoWav(Constant(100, 12000))), 0);
    EXPECT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(MixLeft(10)[5], 12000);
    EXPECT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(MixLeft(10)[5], 24000);
    EXPECT_EQ(Voices(0), 2);
    EXPECT_EQ(Status(Record(0)->buffer), 0u);
    // Frames 20 to 219: the first voice ends at frame 200, the second 10
    // frames later.
    std::vector<int16_t> left = MixLeft(200);
    EXPECT_EQ(left[175], 24000);
    EXPECT_EQ(left[185], 12000);
    EXPECT_EQ(left[195], 0);
}

TEST_F(SoundTest, AnExtraVoiceStartReleasesLoopingAndFinishedVoices) {
    ASSERT_NE(Create(0, MonoWav(Ramp(10))), 0);
    ASSERT_NE(StartSound(0, kSoundExtraVoice | kSoundLoop), 0);
    platform::SoundBuffer* looping = static_cast<SoundVoice*>(Record(0)->voices)->buffer;
    EXPECT_EQ(Status(looping), platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING);
    // The looping voice goes at the next start already; a voice playing once
    // stays while it plays.
    int32_t buffers = headless::LiveSoundBuffers();
    ASSERT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(Voices(0), 1);
    EXPECT_EQ(headless::LiveSoundBuffers(), buffers);
    EXPECT_EQ(Status(static_cast<SoundVoice*>(Record(0)->voices)->buffer),
              platform::DSBSTATUS_PLAYING);
    ASSERT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(Voices(0), 2);

    MixLeft(10 * kFramesPerSample + 2);  // both finish
    buffers = headless::LiveSoundBuffers();
    ASSERT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(Voices(0), 1);
    EXPECT_EQ(headless::LiveSoundBuffers(), buffers - 1);
}

TEST_F(SoundTest, AFailedDuplicationAddsNoVoice) {
    ASSERT_NE(Create(0, MonoWav(Ramp(10))), 0);
    ASSERT_NE(StartSound(0, kSoundExtraVoice), 0);
    headless::FailDuplicates(true);
    EXPECT_EQ(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(Voices(0), 1);
    headless::FailDuplicates(false);
    EXPECT_NE(StartSound(0, kSoundExtraVoice), 0);
    EXPECT_EQ(Voices(0), 2);
}

TEST_F(SoundTest, AVoiceTakesTheSoundsSettings) {
    ASSERT_NE(Create(0, MonoWav(Ramp(10))), 0);
    SoundRecord* record = Record(0);
    EXPECT_EQ(record->frequency, 22050u);
    EXPECT_EQ(record->volume, 0);
    EXPECT_EQ(record->pan, 0);
    // Settings changed on the sound's own buffer stay its own.
    platform::SetFrequency(record->buffer, 11025);
    ASSERT_NE(StartSound(0, kSoundExtraVoice), 0);
    uint32_t frequency = 0;
    platform::GetFrequency(static_cast<SoundVoice*>(record->voices)->buffer, &frequency);
    EXPECT_EQ(frequency, 22050u);
}

TEST_F(SoundTest, ANewSoundReplacesTheOldOnlyWhenItIsMade) {
    ASSERT_NE(Create(1, MonoWav(Ramp(100))), 0);
    ASSERT_EQ(StartSoundOnce(1), 1);
    ASSERT_NE(StartSound(1, kSoundExtraVoice), 0);
    platform::SoundBuffer* first = Record(1)->buffer;
    int32_t buffers = headless::LiveSoundBuffers();

    std::vector<uint8_t> broken = MonoWav(Ramp(100));
    broken[12] = 'x';  // no "fmt " at byte 12
    EXPECT_EQ(Create(1, broken), 0);
    headless::FailSoundBuffers(true);
    EXPECT_EQ(Create(1, MonoWav(Ramp(4))), 0);
    headless::FailSoundBuffers(false);
    EXPECT_EQ(CreateSound(1, nullptr, 0), 0);
    // Sound 1 goes on playing where it was, with its voice, and still starts.
    EXPECT_EQ(Record(1)->buffer, first);
    EXPECT_EQ(headless::LiveSoundBuffers(), buffers);
    EXPECT_EQ(MixLeft(2)[0], 1000 * 2);
    EXPECT_EQ(Voices(1), 1);
    EXPECT_EQ(StartSoundOnce(1), 1);

    // A sound that is made releases the old buffer and its voice.
    ASSERT_NE(Create(1, MonoWav(Constant(4, 500))), 0);
    EXPECT_EQ(headless::LiveSoundBuffers(), buffers - 1);
    EXPECT_EQ(Voices(1), 0);
    ASSERT_EQ(StartSoundOnce(1), 1);
    EXPECT_EQ(MixLeft(1)[0], 500);
}

TEST_F(SoundTest, AutoNumberedSoundsPlayAndAreReleased) {
    intptr_t a = Create(AutoNumber, MonoWav(Ramp(10)));
    intptr_t b = Create(AutoNumber, MonoWav(Ramp(10)));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(StartSoundOnce(a), 1);
    EXPECT_NE(StartSound(b, kSoundExtraVoice), 0);
    ReleaseSound(a);
    EXPECT_EQ(StartSoundOnce(a), 0);
    EXPECT_EQ(StartSoundOnce(b), 1);
    ReleaseSound(a);  // names no sound any more: nothing happens
}

TEST_F(SoundTest, NumbersThatNameNoSound) {
    EXPECT_EQ(StartSoundOnce(0), 0);
    EXPECT_EQ(StartSound(12345, kSoundExtraVoice), 0);
    EXPECT_EQ(StartSound(AutoNumber, 0), 0);
    ReleaseSound(3);
    EXPECT_EQ(Create(-5, MonoWav(Ramp(4))), 0);
    ASSERT_NE(Create(3, MonoWav(Ramp(4))), 0);
    ReleaseSound(3);
    EXPECT_EQ(StartSoundOnce(3), 0);
}

TEST_F(SoundTest, TheGamesSoundsAreMadeWithAndWithoutTheirLength) {
    for (int32_t i = kAssetShotSound; i <= kAssetHitSound; ++i) {
        const EmbeddedAsset& asset = kEmbeddedAssets[i];
        SCOPED_TRACE(asset.name);
        EXPECT_NE(CreateSoundFromMemory(i, asset.data), 0);
        EXPECT_NE(CreateSoundFromMemory(i + 10, asset.data, asset.size), 0);
        EXPECT_EQ(StartSoundOnce(i), 1);
        EXPECT_EQ(Record(i)->frequency, 22050u);
    }
}

// The end releases numbered and auto-numbered sounds with their voices (the
// fixture checks that nothing is left).
TEST_F(SoundTest, TheEndReleasesEverySound) {
    ASSERT_NE(Create(0, MonoWav(Ramp(10))), 0);
    ASSERT_NE(Create(70, MonoWav(Ramp(10))), 0);  // beyond the first 64 records
    ASSERT_NE(Create(AutoNumber, MonoWav(Ramp(10))), 0);
    ASSERT_NE(StartSound(0, kSoundExtraVoice | kSoundLoop), 0);
    ASSERT_NE(StartSound(70, kSoundExtraVoice), 0);
    ASSERT_NE(StartSoundOnce(0), 0);
}

TEST_F(SoundTest, TheEndWithoutSoundsReleasesTheDevice) {
    EXPECT_EQ(headless::LiveAudioDevices(), 1);
}

TEST_F(SoundTest, StartingAgainKeepsTheSounds) {
    ASSERT_NE(Create(0, MonoWav(Ramp(10))), 0);
    EXPECT_NE(StartSoundSystem(), 0);
    EXPECT_EQ(headless::LiveAudioDevices(), 1);
    EXPECT_EQ(StartSoundOnce(0), 1);
}

// A decoder of data that starts with its tag, giving samples of one value.
struct FakeDecoder {
    static inline char tag = 'A';
    static inline int32_t channels = 1;
    static inline int32_t samples = 8;
    static inline int32_t frequency = 11025;
    static inline size_t decodedBytes = 0;

    static int32_t Check(std::FILE*, const char*, const uint8_t* data, size_t length) {
        return length >= 1 && data[0] == tag;
    }
    static int32_t Decode(uint8_t* buffer, size_t byteCount, int32_t) {
        decodedBytes = byteCount;
        for (size_t i = 0; i + 1 < byteCount; i += 2) {
            buffer[i] = 700 & 0xFF;
            buffer[i + 1] = 700 >> 8;
        }
        return 1;
    }
    static int32_t Channels() { return channels; }
    static int32_t Samples() { return samples; }
    static int32_t Frequency() { return frequency; }
};

constexpr SoundDecoder kFakeDecoder{FakeDecoder::Check, FakeDecoder::Decode, FakeDecoder::Channels,
                                    FakeDecoder::Samples, FakeDecoder::Frequency};
// Accepts everything, after the fake one.
constexpr SoundDecoder kGreedyDecoder{
    [](std::FILE*, const char*, const uint8_t*, size_t) { return 1; }, FakeDecoder::Decode,
    FakeDecoder::Channels, FakeDecoder::Samples, FakeDecoder::Frequency};

class SoundDecoderTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        FakeDecoder::channels = 1;
        FakeDecoder::samples = 8;
        FakeDecoder::frequency = 11025;
        FakeDecoder::decodedBytes = 0;
    }
    static intptr_t CreateFake() {
        const uint8_t data[] = {'A', 0, 0, 0};
        return CreateSound(0, data, sizeof data);
    }
};

TEST_F(SoundDecoderTest, DataThatIsNotRiffGoesToTheDecodersInOrder) {
    const uint8_t fake[] = {'A', 1};
    const uint8_t other[] = {'B', 1};
    EXPECT_EQ(FindSoundDecoder(fake, sizeof fake), 0);
    EXPECT_EQ(CreateFake(), 0);
    ASSERT_EQ(AddSoundDecoder(&kFakeDecoder), 1);
    EXPECT_EQ(FindSoundDecoder(other, sizeof other), 0);
    ASSERT_EQ(AddSoundDecoder(&kGreedyDecoder), 1);
    EXPECT_EQ(FindSoundDecoder(fake, sizeof fake), 1);
    EXPECT_EQ(Sound().currentDecoder, &kFakeDecoder);
    EXPECT_EQ(FindSoundDecoder(other, sizeof other), 1);
    EXPECT_EQ(Sound().currentDecoder, &kGreedyDecoder);
    // RIFF data that is not a WAV is not offered to them.
    std::vector<uint8_t> broken = MonoWav(Ramp(4));
    broken[12] = 'x';
    EXPECT_EQ(Create(0, broken), 0);
    EXPECT_EQ(FakeDecoder::decodedBytes, 0u);
}

TEST_F(SoundDecoderTest, ADecodedSoundIs16BitAtTheDecodersRate) {
    ASSERT_EQ(AddSoundDecoder(&kFakeDecoder), 1);
    ASSERT_NE(CreateFake(), 0);
    EXPECT_EQ(FakeDecoder::decodedBytes, 16u);
    EXPECT_EQ(Record(0)->frequency, 11025u);
    ASSERT_EQ(StartSoundOnce(0), 1);
    std::vector<int16_t> left = MixLeft(8 * 4 + 4);
    EXPECT_EQ(left[0], 700);
    EXPECT_EQ(left[31], 700);
    EXPECT_EQ(left[33], 0);
}

TEST_F(SoundDecoderTest, NumbersThatMakeNoSoundAreRefused) {
    ASSERT_EQ(AddSoundDecoder(&kFakeDecoder), 1);
    struct Case {
        int32_t channels, samples, frequency;
    };
    for (Case c : {Case{0, 8, 11025}, Case{-1, 8, 11025}, Case{1, 0, 11025}, Case{1, -8, 11025},
                   Case{1, 8, 0}, Case{40000, 8, 11025}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " " << c.samples << " " << c.frequency);
        FakeDecoder::channels = c.channels;
        FakeDecoder::samples = c.samples;
        FakeDecoder::frequency = c.frequency;
        EXPECT_EQ(CreateFake(), 0);
    }
}

TEST_F(SoundDecoderTest, ALongDecodedSoundIsCutTo64MillionBytes) {
    ASSERT_EQ(AddSoundDecoder(&kFakeDecoder), 1);
    FakeDecoder::channels = 2;
    FakeDecoder::samples = 40000000;
    ASSERT_NE(CreateFake(), 0);
    EXPECT_EQ(FakeDecoder::decodedBytes, kMaxDecodedSoundBytes);
}

TEST_F(SoundDecoderTest, TheListHoldsAHundredDecoders) {
    for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(AddSoundDecoder(&kGreedyDecoder), 1);
    EXPECT_EQ(AddSoundDecoder(&kFakeDecoder), 0);
    EXPECT_EQ(AddSoundDecoder(nullptr), 0);
}

// The output mixes on a thread of its own while the program makes, plays,
// replaces and releases sounds, and ends the sound system under it. (The race
// checker's pass runs this to see that every shared state is locked.)
TEST_F(SoundTest, TheProgramAndAMixingThreadShareNothingUnlocked) {
    std::atomic<bool> mixing{true};
    std::thread output([&mixing] {
        while (mixing.load()) headless::MixFrames(64);
    });
    std::vector<uint8_t> shortWav = MonoWav(Ramp(40));
    std::vector<uint8_t> longWav = MonoWav(Ramp(4000));
    for (int32_t i = 0; i < 600; ++i) {
        intptr_t number = i % 3;
        const std::vector<uint8_t>& wav = i % 2 ? shortWav : longWav;
        if (i % 7 == 0 || !Record(number)) {
            ASSERT_NE(Create(number, wav), 0);
        }
        StartSound(number, i % 4 == 0 ? kSoundExtraVoice : i % 4 == 1 ? kSoundLoop : 0);
        if (i % 5 == 0) StartSoundOnce(number);
        if (i % 11 == 0) ReleaseSound(number);
    }
    StopSoundSystem();
    mixing = false;
    output.join();
    EXPECT_EQ(headless::LiveSoundBuffers(), 0);
}

TEST(SoundLibrary, AFailedStartLeavesNoDeviceAndCanBeTriedAgain) {
    headless::ResetWindows();
    headless::ResetAudio();
    headless::ResetClocks();
    StartProgram();
    headless::FailAudioOutput(true);
    EXPECT_EQ(StartSoundSystem(), 0);
    EXPECT_EQ(headless::LiveAudioDevices(), 0);
    std::vector<uint8_t> wav = MonoWav(Ramp(4));
    EXPECT_EQ(CreateSound(0, wav.data(), wav.size()), 0);
    headless::FailAudioOutput(false);
    EXPECT_NE(StartSoundSystem(), 0);
    EXPECT_NE(CreateSound(0, wav.data(), wav.size()), 0);
    EndProgram();
    EndProcessHeaps();
    EXPECT_EQ(headless::LiveSoundBuffers(), 0);
    EXPECT_EQ(headless::LiveAudioDevices(), 0);

    // Never started: the end has nothing to do.
    StartProgram();
    EndProgram();
    EndProcessHeaps();
    headless::ResetAudio();
    headless::ResetWindows();
}

}  // namespace
