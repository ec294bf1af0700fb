// The platform's audio device, sound buffers and mixer, heard through the
// headless output.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>  // std::abs
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_internal.h"  // kTailFrames
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"

using namespace platform;

namespace {

// What the sound library asks of every buffer.
constexpr uint32_t kSoundFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                 DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                                 DSBCAPS_GETCURRENTPOSITION2;

// Builds a PCM format whose block alignment is the bytes of one frame and whose byte rate is the
// rate times that. For example, 22050 Hz mono 16-bit gives align 2 and 44100 bytes per second.
WaveFormat Format(uint32_t rate, uint16_t channels, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return WaveFormat{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits};
}

// Copies the samples' memory as it is, so the bytes are in the host's byte order.
std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Sample i is round(amplitude · sin(2π · hertz · i / rate)). For example, 441 Hz at 22050 Hz gives
// a period of 50 samples.
std::vector<int16_t> Sine(uint32_t rate, double hertz, int32_t frames, double amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / rate)));
    }
    return samples;
}

// One channel of mixed output (0 left, 1 right).
std::vector<int16_t> Channel(const std::vector<int16_t>& mix, int channel) {
    // The mix is interleaved left, right, left, right. Starting at the channel's index and
    // stepping by 2 picks out one side.
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(channel); i < mix.size(); i += 2) out.push_back(mix[i]);
    return out;
}

// Zero samples are skipped without resetting the last sign, so the run +, 0, − counts one change.
int32_t SignChanges(const std::vector<int16_t>& samples) {
    int32_t changes = 0;
    int sign = 0;
    for (int16_t s : samples) {
        const int now = s > 0 ? 1 : s < 0 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign) ++changes;
        if (now != 0) sign = now;
    }
    return changes;
}

uint32_t Status(SoundBuffer* buffer) {
    // Seeded with 99 so that a call that never writes the status cannot pass for a stopped buffer
    // reading 0.
    uint32_t status = 99;
    EXPECT_EQ(GetStatus(buffer, &status), DS_OK);
    return status;
}

uint32_t Position(SoundBuffer* buffer) {
    // The two cursors start out different. Because play must equal write, both must have been
    // written, and every Position check also asserts the two cursors agree.
    uint32_t play = 99, write = 98;
    EXPECT_EQ(GetCurrentPosition(buffer, &play, &write), DS_OK);
    EXPECT_EQ(play, write);
    return play;
}

class Audio : public ::testing::Test {
  protected:
    // Resets the headless state, then makes a hidden 1×1 window only so the device can be given
    // the priority level that buffer creation needs.
    void SetUp() override {
        headless::ResetWindows();
        headless::ResetAudio();
        RegisterWindowClass("Plain", DefWindowProc, 0);
        window = CreateWindow("Plain", "hidden", 0, 0, 0, 0, 1, 1, 0);
        ASSERT_EQ(CreateAudioDevice(&device), DS_OK);
        ASSERT_EQ(SetAudioCooperativeLevel(device, window, DSSCL_PRIORITY), DS_OK);
    }
    // Releasing the device also releases any buffers a test left behind. The checks then require
    // that no buffer, device or open output is left.
    void TearDown() override {
        ReleaseAudioDevice(device);
        EXPECT_EQ(headless::LiveSoundBuffers(), 0);
        EXPECT_EQ(headless::LiveAudioDevices(), 0);
        EXPECT_FALSE(headless::AudioOutputOpen());
        headless::ResetAudio();
        headless::ResetWindows();
    }

    // Creates the buffer with the same size as the bytes, then writes them into it. If creation
    // fails, the expectation records it and nullptr is returned without filling.
    SoundBuffer* Buffer(const WaveFormat& format, const std::vector<uint8_t>& bytes) {
        SoundBuffer* buffer = nullptr;
        SoundBufferDescription description{kSoundFlags, static_cast<uint32_t>(bytes.size()),
                                           &format};
        EXPECT_EQ(CreateSoundBuffer(device, description, &buffer), DS_OK);
        if (!buffer) return nullptr;
        Fill(buffer, bytes);
        return buffer;
    }
    SoundBuffer* Buffer16(uint32_t rate, const std::vector<int16_t>& samples) {
        return Buffer(Format(rate, 1, 16), Bytes16(samples));
    }
    // Locks from offset 0 for the length of the bytes. From 0, the whole range lies in the first
    // region, which is asserted before the copy.
    void Fill(SoundBuffer* buffer, const std::vector<uint8_t>& bytes) {
        void* region1 = nullptr;
        void* region2 = nullptr;
        uint32_t bytes1 = 0, bytes2 = 0;
        ASSERT_EQ(LockSoundBuffer(buffer, 0, static_cast<uint32_t>(bytes.size()), &region1, &bytes1,
                                  &region2, &bytes2, 0),
                  DS_OK);
        ASSERT_EQ(bytes1, bytes.size());
        std::memcpy(region1, bytes.data(), bytes1);
        ASSERT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2), DS_OK);
    }

    WindowHandle window = 0;
    AudioDevice* device = nullptr;
};

// 22050 Hz comes out at 44100 Hz twice as long, at the same pitch: every
// other output frame is a source frame, the ones between lie halfway.
TEST_F(Audio, HalfRateMonoPlaysAtPitchAndLengthOnTheOutputRate) {
    const std::vector<int16_t> sine = Sine(22050, 441, 11025, 20000);  // half a second
    SoundBuffer* buffer = Buffer16(22050, sine);
    ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);

    // 11025 source frames at half the output rate last 22050 output frames. After 22049 of them
    // the buffer still plays, and the 22050th ends it. A one-shot that ends is back at position 0.
    std::vector<int16_t> mix = headless::MixFrames(22049);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    const std::vector<int16_t> last = headless::MixFrames(1);
    mix.insert(mix.end(), last.begin(), last.end());
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(Position(buffer), 0u);

    const std::vector<int16_t> left = Channel(mix, 0);
    EXPECT_EQ(left, Channel(mix, 1));
    // 441 Hz for half a second: 220.5 periods, two sign changes each.
    EXPECT_NEAR(SignChanges(left), 441, 1);
    // Output frame 2k is source frame k. Frame 2k + 1 is the average of source frames k and k + 1,
    // within rounding.
    for (size_t k = 0; k + 1 < sine.size(); ++k) {
        ASSERT_EQ(left[2 * k], sine[k]) << k;
        ASSERT_NEAR(left[2 * k + 1], (sine[k] + sine[k + 1]) / 2, 1) << k;
    }
    // The last frame holds instead of reaching past the end.
    EXPECT_EQ(left[22049], sine.back());

    // Once the one-shot has ended, it adds nothing to the mix.
    for (int16_t s : headless::MixFrames(1000)) ASSERT_EQ(s, 0);
}

// Every format reaches the output as 16-bit signed, mono on both sides.
TEST_F(Audio, FormatsAreReadAsTheyAreLaidOut) {
    struct Case {
        const char* name;
        WaveFormat format;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> expected;  // two frames, left and right
    };
    // Unsigned 8-bit samples are centred on 0x80 and scaled by 256, so 0xFF gives 127 · 256 =
    // 32512, 0x00 gives -32768, 0xC0 gives 16384 and 0x81 gives 256. Mono is copied to both sides.
    const std::vector<Case> cases = {
        {"8-bit mono", Format(44100, 1, 8), {0xFF, 0x00}, {32512, 32512, -32768, -32768}},
        {"8-bit stereo", Format(44100, 2, 8), {0x80, 0xC0, 0x40, 0x81}, {0, 16384, -16384, 256}},
        {"16-bit stereo",
         Format(44100, 2, 16),
         Bytes16({1000, -2000, -32768, 32767}),
         {1000, -2000, -32768, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer* buffer = Buffer(c.format, c.bytes);
        ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
        EXPECT_EQ(headless::MixFrames(2), c.expected);
        EXPECT_EQ(Status(buffer), 0u);
        ReleaseSoundBuffer(buffer);
    }
}

// A new buffer holds its format's silence, and only whole frames play.
TEST_F(Audio, NewBuffersAreSilentAndPlayWholeFramesOnly) {
    const WaveFormat format = Format(44100, 1, 8);
    SoundBuffer* quiet = nullptr;
    // 64 bytes of 8-bit mono is 64 frames. Nothing is written to them, yet the buffer mixes as
    // zeros and ends after them.
    ASSERT_EQ(CreateSoundBuffer(device, {kSoundFlags, 64, &format}, &quiet), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(quiet, 0), DS_OK);
    for (int16_t s : headless::MixFrames(64)) ASSERT_EQ(s, 0);
    EXPECT_EQ(Status(quiet), 0u);

    // Five bytes of 16-bit mono: two frames and a half.
    std::vector<uint8_t> bytes = Bytes16({3000, 4000, 0});
    // Byte 4 is the first byte of a third sample that is cut off. The odd byte is never played, so
    // the third output frame is silence after the two whole frames end.
    bytes[4] = 0x7F;
    bytes.resize(5);
    SoundBuffer* odd = Buffer(Format(44100, 1, 16), bytes);
    ASSERT_EQ(PlaySoundBuffer(odd, 0), DS_OK);
    EXPECT_EQ(headless::MixFrames(3), (std::vector<int16_t>{3000, 3000, 4000, 4000, 0, 0}));
    ReleaseSoundBuffer(quiet);
    ReleaseSoundBuffer(odd);
}

TEST_F(Audio, VolumeAndPanScaleEachChannel) {
    struct Case {
        int32_t volume;
        int32_t pan;
        int32_t left;
        int32_t right;
    };
    // 16000 x 10^(level / 2000): -600 is about half, -1200 a quarter.
    const Case cases[] = {
        {0, 0, 16000, 16000},        {-10000, 0, 0, 0},
        {-600, 0, 8019, 8019},       {0, DSBPAN_LEFT, 16000, 0},
        {0, DSBPAN_RIGHT, 0, 16000}, {0, -600, 16000, 8019},
        {-600, 600, 4019, 8019},     {-9999, 0, 0, 0},
        {-5000, -5000, 51, 0},
    };
    // The buffer loops, so the one frame mixed per case never runs out. With -600 and pan 600, the
    // left gets -1200 in all, 16000 · 10^-0.6 ≈ 4019. With -5000 and pan -5000, the left gives
    // about 51, and the right, attenuated by a further 5000 to -10000, gives 0.
    SoundBuffer* buffer = Buffer16(44100, std::vector<int16_t>(100, 16000));
    ASSERT_EQ(PlaySoundBuffer(buffer, DSBPLAY_LOOPING), DS_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        ASSERT_EQ(SetVolume(buffer, c.volume), DS_OK);
        ASSERT_EQ(SetPan(buffer, c.pan), DS_OK);
        // Takes effect with the next frame mixed.
        const std::vector<int16_t> mix = headless::MixFrames(1);
        EXPECT_NEAR(mix[0], c.left, 2);
        EXPECT_NEAR(mix[1], c.right, 2);
        int32_t volume = 1, pan = 1;
        EXPECT_EQ(GetVolume(buffer, &volume), DS_OK);
        EXPECT_EQ(GetPan(buffer, &pan), DS_OK);
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(pan, c.pan);
    }
    ReleaseSoundBuffer(buffer);
}

TEST_F(Audio, SettingsOutOfRangeOrWithoutTheirControlAreRefused) {
    const WaveFormat format = Format(22050, 1, 16);
    SoundBuffer* buffer = Buffer(format, Bytes16({1, 2}));
    // Volume may lie from -10000 to 0, and pan from -10000 to 10000. Refused values leave the
    // defaults in place: volume 0, pan 0 and the format's own rate.
    EXPECT_EQ(SetVolume(buffer, 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetVolume(buffer, -10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetPan(buffer, 10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetPan(buffer, -10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetFrequency(buffer, DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetFrequency(buffer, DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    int32_t volume = 1, pan = 1;
    uint32_t frequency = 0;
    EXPECT_EQ(GetVolume(buffer, &volume), DS_OK);
    EXPECT_EQ(GetPan(buffer, &pan), DS_OK);
    EXPECT_EQ(GetFrequency(buffer, &frequency), DS_OK);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(frequency, 22050u);

    SoundBuffer* bare = nullptr;
    // A buffer made without the control flags refuses both setting and reading volume, pan and
    // frequency.
    ASSERT_EQ(CreateSoundBuffer(device, {DSBCAPS_STATIC, 4, &format}, &bare), DS_OK);
    EXPECT_EQ(SetVolume(bare, -100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(SetPan(bare, 100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(SetFrequency(bare, 11025), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(GetVolume(bare, &volume), DSERR_CONTROLUNAVAIL);
    ReleaseSoundBuffer(buffer);
    ReleaseSoundBuffer(bare);
}

// The frequency sets the pace through the samples, also while playing.
TEST_F(Audio, FrequencyChangesLengthAndPitch) {
    struct Case {
        uint32_t frequency;
        int32_t outputFrames;  // for 1000 frames of samples
    };
    // 1000 source frames last 1000 · 44100 / frequency output frames. DSBFREQUENCY_ORIGINAL plays
    // at the buffer's own 22050 Hz, giving 2000. Each run checks that the buffer still plays one
    // frame before the end and has stopped at the end.
    const Case cases[] = {
        {44100, 1000}, {DSBFREQUENCY_ORIGINAL, 2000}, {11025, 4000}, {88200, 500}};
    SoundBuffer* buffer = Buffer16(22050, std::vector<int16_t>(1000, 500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        ASSERT_EQ(SetFrequency(buffer, c.frequency), DS_OK);
        ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
        headless::MixFrames(c.outputFrames - 1);
        EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
        headless::MixFrames(1);
        EXPECT_EQ(Status(buffer), 0u);
    }
    uint32_t frequency = 0;
    EXPECT_EQ(GetFrequency(buffer, &frequency), DS_OK);
    // The last frequency set, 88200, is the one read back.
    EXPECT_EQ(frequency, 88200u);
    ReleaseSoundBuffer(buffer);

    // A 441 Hz tone raised to twice its rate while it plays: a quarter of a
    // second before has half the sign changes of a quarter second after.
    SoundBuffer* tone = Buffer16(22050, Sine(22050, 441, 22050, 20000));
    ASSERT_EQ(PlaySoundBuffer(tone, 0), DS_OK);
    const int32_t before = SignChanges(Channel(headless::MixFrames(11025), 0));
    ASSERT_EQ(SetFrequency(tone, 44100), DS_OK);
    const int32_t after = SignChanges(Channel(headless::MixFrames(11025), 0));
    EXPECT_NEAR(before, 220, 2);
    EXPECT_NEAR(after, 441, 2);
    ReleaseSoundBuffer(tone);
}

// A looped buffer goes on from its start and interpolates across the seam; a
// one-shot holds its last frame and stops.
TEST_F(Audio, LoopedPlaysOnOnceStops) {
    std::vector<int16_t> ramp(100);
    // Values 100 to 10000, so every frame is distinct and nonzero, and silence cannot pass for a
    // sample.
    for (int i = 0; i < 100; ++i)
        ramp[static_cast<size_t>(i)] = static_cast<int16_t>(100 * i + 100);

    SoundBuffer* looped = Buffer16(44100, ramp);
    ASSERT_EQ(PlaySoundBuffer(looped, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(looped), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    const std::vector<int16_t> loop = Channel(headless::MixFrames(250), 0);
    // At the output rate, output frame i is ramp[i % 100]. After 250 frames the loop has wrapped
    // twice and stands at frame 50, which is byte 100.
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_EQ(loop[i], ramp[i % 100]) << i;
    EXPECT_EQ(Status(looped), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(Position(looped), 50u * 2);

    ASSERT_EQ(SetCurrentPosition(looped, 0), DS_OK);
    ASSERT_EQ(SetFrequency(looped, 22050), DS_OK);
    // At half rate, output frame 199 lies halfway between the last frame and the first, because
    // the loop interpolates across the seam. Frame 200 is ramp[0] again.
    const std::vector<int16_t> slow = Channel(headless::MixFrames(202), 0);
    EXPECT_EQ(slow[198], ramp[99]);
    EXPECT_EQ(slow[199], (ramp[99] + ramp[0]) / 2);
    EXPECT_EQ(slow[200], ramp[0]);
    ASSERT_EQ(StopSoundBuffer(looped), DS_OK);

    SoundBuffer* once = Buffer16(22050, ramp);
    ASSERT_EQ(PlaySoundBuffer(once, 0), DS_OK);
    const std::vector<int16_t> shot = Channel(headless::MixFrames(250), 0);
    // The one-shot holds ramp[99] on frame 199 instead of reaching past its end. From frame 200 it
    // is silent, stopped and rewound to 0.
    EXPECT_EQ(shot[198], ramp[99]);
    EXPECT_EQ(shot[199], ramp[99]);
    for (size_t i = 200; i < shot.size(); ++i) ASSERT_EQ(shot[i], 0) << i;
    EXPECT_EQ(Status(once), 0u);
    EXPECT_EQ(Position(once), 0u);

    // Playing a playing buffer only changes the looping.
    ASSERT_EQ(PlaySoundBuffer(looped, DSBPLAY_LOOPING), DS_OK);
    headless::MixFrames(10);
    const uint32_t at = Position(looped);
    ASSERT_EQ(PlaySoundBuffer(looped, 0), DS_OK);
    EXPECT_EQ(Position(looped), at);
    EXPECT_EQ(Status(looped), DSBSTATUS_PLAYING);
    headless::MixFrames(1000);
    EXPECT_EQ(Status(looped), 0u);
    ReleaseSoundBuffer(looped);
    ReleaseSoundBuffer(once);
}

TEST_F(Audio, StopKeepsThePositionAndSilencesTheBuffer) {
    SoundBuffer* buffer = Buffer16(22050, std::vector<int16_t>(1000, 700));
    EXPECT_EQ(Status(buffer), 0u);
    // Byte 201 is rounded down to the start of its frame, byte 200. Then 100 output frames at half
    // rate advance 50 source frames, 200 + 100 = 300.
    ASSERT_EQ(SetCurrentPosition(buffer, 201), DS_OK);  // inside frame 100
    EXPECT_EQ(Position(buffer), 200u);
    ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
    headless::MixFrames(100);
    EXPECT_EQ(Position(buffer), 300u);

    ASSERT_EQ(StopSoundBuffer(buffer), DS_OK);
    EXPECT_EQ(Status(buffer), 0u);
    // What was playing fades out over a few milliseconds instead of stopping
    // dead, which would click; then all is silent.
    std::vector<int16_t> after = headless::MixFrames(200);
    // The fade starts from the last sample, 700, and falls by at most 6 per output frame. From
    // output frame kTailFrames on, every interleaved sample is 0.
    EXPECT_EQ(after[0], 700);
    for (size_t i = 2; i < after.size(); i += 2) ASSERT_LE(std::abs(after[i] - after[i - 2]), 6);
    for (size_t i = 2 * kTailFrames; i < after.size(); ++i) ASSERT_EQ(after[i], 0);
    EXPECT_EQ(Position(buffer), 300u);

    // At half rate, one output frame is half a source frame, so the position still reads 300 after
    // one frame and 302 after two.
    ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
    EXPECT_EQ(headless::MixFrames(1)[0], 700);
    EXPECT_EQ(Position(buffer), 300u);  // half a frame on
    headless::MixFrames(1);
    EXPECT_EQ(Position(buffer), 302u);

    // 2000 bytes is the buffer's full size, which is no place inside it. The refusal leaves the
    // position alone.
    EXPECT_EQ(SetCurrentPosition(buffer, 2000), DSERR_INVALIDPARAM);
    EXPECT_EQ(Position(buffer), 302u);
    ReleaseSoundBuffer(buffer);
}

TEST_F(Audio, DuplicatesShareSamplesAndPlayOnTheirOwn) {
    std::vector<int16_t> ramp(200);
    for (int i = 0; i < 200; ++i) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(10 * i);
    SoundBuffer* original = Buffer16(44100, ramp);
    // The original loops silently at half rate. Its 20 output frames advance it 10 source frames.
    ASSERT_EQ(SetVolume(original, -10000), DS_OK);
    ASSERT_EQ(SetFrequency(original, 22050), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(original, DSBPLAY_LOOPING), DS_OK);
    headless::MixFrames(20);

    // Settings are copied; playback starts afresh.
    SoundBuffer* duplicate = nullptr;
    ASSERT_EQ(DuplicateSoundBuffer(device, original, &duplicate), DS_OK);
    EXPECT_EQ(Status(duplicate), 0u);
    EXPECT_EQ(Position(duplicate), 0u);
    int32_t volume = 0;
    uint32_t frequency = 0;
    EXPECT_EQ(GetVolume(duplicate, &volume), DS_OK);
    EXPECT_EQ(GetFrequency(duplicate, &frequency), DS_OK);
    EXPECT_EQ(volume, -10000);
    EXPECT_EQ(frequency, 22050u);

    ASSERT_EQ(SetVolume(duplicate, 0), DS_OK);
    ASSERT_EQ(SetFrequency(duplicate, 44100), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(duplicate, 0), DS_OK);
    // Only the duplicate is heard, from its own start at its own rate.
    std::vector<int16_t> heard = Channel(headless::MixFrames(4), 0);
    EXPECT_EQ(heard, (std::vector<int16_t>{0, 10, 20, 30}));
    EXPECT_EQ(Position(original), 12u * 2);
    EXPECT_EQ(Position(duplicate), 4u * 2);

    // Samples written through the original are what the duplicate plays, even
    // once the original is gone.
    std::vector<int16_t> changed(200, -1234);
    // Writing through the original changes the samples the duplicate plays, and they stay after
    // the original is released. The released handle is then refused.
    Fill(original, Bytes16(changed));
    ReleaseSoundBuffer(original);
    EXPECT_EQ(Channel(headless::MixFrames(2), 0), (std::vector<int16_t>{-1234, -1234}));
    EXPECT_EQ(Status(duplicate), DSBSTATUS_PLAYING);
    EXPECT_EQ(GetStatus(original, &frequency), DSERR_INVALIDPARAM);

    SoundBuffer* primary = nullptr;
    // A primary buffer cannot be duplicated. A failing duplication reports out-of-memory and
    // leaves the out pointer null. The two live buffers are the duplicate and the primary.
    ASSERT_EQ(CreateSoundBuffer(device, {DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary), DS_OK);
    SoundBuffer* none = nullptr;
    EXPECT_EQ(DuplicateSoundBuffer(device, primary, &none), DSERR_INVALIDCALL);
    headless::FailDuplicates(true);
    EXPECT_EQ(DuplicateSoundBuffer(device, duplicate, &none), DSERR_OUTOFMEMORY);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(headless::LiveSoundBuffers(), 2);
    ReleaseSoundBuffer(duplicate);
    ReleaseSoundBuffer(primary);
}

// Loud voices together clip at the limits instead of wrapping around.
TEST_F(Audio, OverlappingVoicesSumAndSaturate) {
    struct Case {
        int16_t first;
        int16_t second;
        int16_t sum;
    };
    const Case cases[] = {
        {1000, -300, 700}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        SoundBuffer* one = Buffer16(44100, std::vector<int16_t>(10, c.first));
        SoundBuffer* two = Buffer16(44100, std::vector<int16_t>(5, c.second));
        ASSERT_EQ(PlaySoundBuffer(one, 0), DS_OK);
        ASSERT_EQ(PlaySoundBuffer(two, 0), DS_OK);
        const std::vector<int16_t> left = Channel(headless::MixFrames(10), 0);
        for (size_t i = 0; i < 5; ++i) ASSERT_EQ(left[i], c.sum) << i;
        for (size_t i = 5; i < 10; ++i) ASSERT_EQ(left[i], c.first) << i;
        ReleaseSoundBuffer(one);
        ReleaseSoundBuffer(two);
    }
}

TEST_F(Audio, ReleasingAPlayingBufferTakesItOutOfTheMix) {
    SoundBuffer* keep = Buffer16(44100, std::vector<int16_t>(1000, 100));
    SoundBuffer* gone = Buffer16(44100, std::vector<int16_t>(1000, 200));
    ASSERT_EQ(PlaySoundBuffer(keep, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(gone, DSBPLAY_LOOPING), DS_OK);
    // 100 + 200 = 300 while both play. Releasing one takes it out of the very next frame, after
    // which it is refused and a second release, or releasing null, changes nothing.
    EXPECT_EQ(headless::MixFrames(1)[0], 300);
    ReleaseSoundBuffer(gone);
    EXPECT_EQ(headless::LiveSoundBuffers(), 1);
    EXPECT_EQ(headless::MixFrames(1)[0], 100);
    EXPECT_EQ(PlaySoundBuffer(gone, 0), DSERR_INVALIDPARAM);
    ReleaseSoundBuffer(gone);  // a second release does nothing
    ReleaseSoundBuffer(nullptr);

    // The device takes its buffers with it; the output closes with it.
    ReleaseAudioDevice(device);
    device = nullptr;
    EXPECT_EQ(headless::LiveSoundBuffers(), 0);
    EXPECT_FALSE(headless::AudioOutputOpen());
    for (int16_t s : headless::MixFrames(10)) ASSERT_EQ(s, 0);
}

TEST_F(Audio, LockGivesTheRangeInOneOrTwoRegionsAndSilencesTheSamples) {
    SoundBuffer* buffer = Buffer16(44100, std::vector<int16_t>(100, 900));
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;

    // A range past the end wraps to the start.
    ASSERT_EQ(LockSoundBuffer(buffer, 150, 100, &region1, &bytes1, &region2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 50u);
    EXPECT_EQ(bytes2, 50u);
    EXPECT_EQ(static_cast<uint8_t*>(region1) - static_cast<uint8_t*>(region2), 150);
    void* again = nullptr;
    uint32_t againBytes = 0;
    // A second lock while one is open is refused.
    EXPECT_EQ(LockSoundBuffer(buffer, 0, 2, &again, &againBytes, nullptr, nullptr, 0),
              DSERR_INVALIDCALL);
    // Locked samples are mixed as silence, and time goes on.
    ASSERT_EQ(PlaySoundBuffer(buffer, DSBPLAY_LOOPING), DS_OK);
    for (int16_t s : headless::MixFrames(10)) ASSERT_EQ(s, 0);
    EXPECT_EQ(Position(buffer), 20u);
    // An unlock must pass the regions in the order the lock gave them. After a successful unlock,
    // a second unlock is refused and the samples mix again as 900.
    EXPECT_EQ(UnlockSoundBuffer(buffer, region2, bytes2, region1, bytes1), DSERR_INVALIDPARAM);
    ASSERT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2), DS_OK);
    EXPECT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2), DSERR_INVALIDCALL);
    EXPECT_EQ(headless::MixFrames(1)[0], 900);

    // DSBLOCK_ENTIREBUFFER ignores the offset and length and gives all 200 bytes in one region.
    ASSERT_EQ(
        LockSoundBuffer(buffer, 7, 1, &region1, &bytes1, &region2, &bytes2, DSBLOCK_ENTIREBUFFER),
        DS_OK);
    EXPECT_EQ(bytes1, 200u);
    EXPECT_EQ(region2, nullptr);
    EXPECT_EQ(bytes2, 0u);
    ASSERT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2), DS_OK);
    uint8_t* start = static_cast<uint8_t*>(region1);
    // DSBLOCK_FROMWRITECURSOR ignores the offset and starts the region at the current position.
    ASSERT_EQ(LockSoundBuffer(buffer, 0, 4, &region1, &bytes1, &region2, &bytes2,
                              DSBLOCK_FROMWRITECURSOR),
              DS_OK);
    EXPECT_EQ(static_cast<uint8_t*>(region1) - start, Position(buffer));
    EXPECT_EQ(bytes1, 4u);
    ASSERT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2), DS_OK);

    // A place for the second region without one for its count: nothing is
    // given out there, and what it held is no region of the lock.
    void* stale = &bytes2;
    // Without a count pointer, the second region's pointer is not written. Naming that pointer in
    // the unlock is refused, and passing null is accepted.
    ASSERT_EQ(LockSoundBuffer(buffer, 0, 4, &region1, &bytes1, &stale, nullptr, 0), DS_OK);
    EXPECT_EQ(stale, &bytes2);
    EXPECT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, stale, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(UnlockSoundBuffer(buffer, region1, bytes1, nullptr, 0), DS_OK);

    // Refused ranges: a zero length, more bytes than the buffer holds (201 > 200), and a start at
    // the buffer's end (200).
    const uint32_t refused[][2] = {{0, 0}, {0, 201}, {200, 1}};
    for (const auto& range : refused) {
        EXPECT_EQ(
            LockSoundBuffer(buffer, range[0], range[1], &region1, &bytes1, &region2, &bytes2, 0),
            DSERR_INVALIDPARAM)
            << range[0] << " " << range[1];
    }

    // A lock left open by a released buffer does not silence its duplicates.
    SoundBuffer* duplicate = nullptr;
    ASSERT_EQ(DuplicateSoundBuffer(device, buffer, &duplicate), DS_OK);
    // The lock covers bytes 0 and 1, the first sample. The duplicate still plays that sample as
    // 900 after the locked buffer is released.
    ASSERT_EQ(LockSoundBuffer(buffer, 0, 2, &region1, &bytes1, nullptr, nullptr, 0), DS_OK);
    ReleaseSoundBuffer(buffer);
    ASSERT_EQ(PlaySoundBuffer(duplicate, 0), DS_OK);
    EXPECT_EQ(headless::MixFrames(1)[0], 900);
    ReleaseSoundBuffer(duplicate);
}

TEST_F(Audio, BuffersNeedASupportedFormatAndSize) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t bytes;
        WaveFormat format;
        bool withFormat;
        AudioResult result;
    };
    // Stereo 16-bit needs a block alignment of 4, so an alignment of 2 is refused.
    WaveFormat misaligned = Format(22050, 2, 16);
    misaligned.blockAlign = 2;
    WaveFormat compressed = Format(22050, 1, 16);
    compressed.formatTag = 3;
    const Case cases[] = {
        {"no channels", kSoundFlags, 100, Format(22050, 0, 16), true, DSERR_BADFORMAT},
        {"three channels", kSoundFlags, 120, Format(22050, 3, 16), true, DSERR_BADFORMAT},
        {"12 bits", kSoundFlags, 100, Format(22050, 1, 12), true, DSERR_BADFORMAT},
        {"rate 0", kSoundFlags, 100, Format(0, 1, 16), true, DSERR_BADFORMAT},
        {"rate too high", kSoundFlags, 100, Format(DSBFREQUENCY_MAX + 1, 1, 16), true,
         DSERR_BADFORMAT},
        {"block alignment", kSoundFlags, 100, misaligned, true, DSERR_BADFORMAT},
        {"not PCM", kSoundFlags, 100, compressed, true, DSERR_BADFORMAT},
        {"no format", kSoundFlags, 100, {}, false, DSERR_INVALIDPARAM},
        {"no bytes", kSoundFlags, 0, Format(22050, 1, 16), true, DSERR_INVALIDPARAM},
        {"less than a frame", kSoundFlags, 3, Format(22050, 2, 16), true, DSERR_INVALIDPARAM},
        {"too large", kSoundFlags, DSBSIZE_MAX + 1, Format(22050, 1, 16), true, DSERR_INVALIDPARAM},
        {"primary with bytes", DSBCAPS_PRIMARYBUFFER, 100, {}, false, DSERR_INVALIDPARAM},
        {"primary with a format", DSBCAPS_PRIMARYBUFFER, 0, Format(22050, 1, 16), true,
         DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with a non-null value, so the check below shows that a failed creation writes
        // nullptr into it.
        SoundBuffer* buffer = reinterpret_cast<SoundBuffer*>(1);
        EXPECT_EQ(CreateSoundBuffer(device, {c.flags, c.bytes, c.withFormat ? &c.format : nullptr},
                                    &buffer),
                  c.result);
        EXPECT_EQ(buffer, nullptr);
    }
    EXPECT_EQ(headless::LiveSoundBuffers(), 0);

    const WaveFormat format = Format(8000, 1, 8);
    SoundBuffer* buffer = nullptr;
    headless::FailSoundBuffers(true);
    // With creation failing, the result is out-of-memory. Afterwards, one byte of 8-bit mono, a
    // single whole frame, is enough for a buffer.
    EXPECT_EQ(CreateSoundBuffer(device, {kSoundFlags, 100, &format}, &buffer), DSERR_OUTOFMEMORY);
    headless::FailSoundBuffers(false);
    ASSERT_EQ(CreateSoundBuffer(device, {kSoundFlags, 1, &format}, &buffer), DS_OK);
    ReleaseSoundBuffer(buffer);
}

TEST_F(Audio, DevicesNeedAnOutputAndBuffersACooperativeLevel) {
    // A second device shares the output; the output stays until the last goes.
    AudioDevice* second = nullptr;
    // A cooperative level needs both a window and a nonzero level. Without one, buffer creation
    // reports that the priority level is needed.
    ASSERT_EQ(CreateAudioDevice(&second), DS_OK);
    EXPECT_EQ(SetAudioCooperativeLevel(second, 0, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    EXPECT_EQ(SetAudioCooperativeLevel(second, window, 0), DSERR_INVALIDPARAM);
    const WaveFormat format = Format(22050, 1, 16);
    SoundBuffer* buffer = nullptr;
    EXPECT_EQ(CreateSoundBuffer(second, {kSoundFlags, 100, &format}, &buffer),
              DSERR_PRIOLEVELNEEDED);
    // The output stays open while the fixture's device lives. The released second device is then
    // refused.
    ReleaseAudioDevice(second);
    EXPECT_TRUE(headless::AudioOutputOpen());
    EXPECT_EQ(SetAudioCooperativeLevel(second, window, DSSCL_PRIORITY), DSERR_INVALIDPARAM);

    ReleaseAudioDevice(device);
    device = nullptr;
    EXPECT_FALSE(headless::AudioOutputOpen());
    // With the output failing, creation reports no driver and leaves neither a device nor an open
    // output. After the failure is cleared, a new device reopens the output for TearDown to
    // release.
    headless::FailAudioOutput(true);
    EXPECT_EQ(CreateAudioDevice(&device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(headless::LiveAudioDevices(), 0);
    EXPECT_FALSE(headless::AudioOutputOpen());
    headless::FailAudioOutput(false);
    ASSERT_EQ(CreateAudioDevice(&device), DS_OK);
    EXPECT_TRUE(headless::AudioOutputOpen());
}

// The output mixes on a thread of its own while the program uses every call
// on buffers that play. (The race checker's pass runs this to see that every
// state the mixer reads is handed over under the output lock.)
TEST_F(Audio, EveryCallSharesNothingUnlockedWithAMixingThread) {
    std::atomic<bool> mixing{true};
    std::thread output([&mixing] {
        while (mixing.load()) headless::MixFrames(1);
    });
    const std::vector<int16_t> sine = Sine(22050, 441, 2000, 10000);
    constexpr int32_t kBuffers = 4;
    SoundBuffer* buffers[kBuffers] = {};
    // Each iteration works on slot i % 4. A slot is remade when it is empty or i is a multiple of
    // 97. On odd i, if the next slot holds a buffer, the slot becomes a duplicate of it; otherwise
    // it gets a fresh sine buffer.
    for (int32_t i = 0; i < 30000; ++i) {
        SoundBuffer*& buffer = buffers[i % kBuffers];
        if (!buffer || i % 97 == 0) {
            // Released while it plays, and made again: a buffer or a duplicate.
            SoundBuffer* other = buffers[(i + 1) % kBuffers];
            ReleaseSoundBuffer(buffer);
            buffer = nullptr;
            if (other && i % 2)
                ASSERT_EQ(DuplicateSoundBuffer(device, other, &buffer), DS_OK);
            else
                buffer = Buffer16(22050, sine);
            ASSERT_NE(buffer, nullptr);
        }
        uint32_t play = 0, write = 0, status = 0;
        // The nine cases cycle through every buffer call. All values stay in range: volume 0 to
        // -490, pan -1000 to 1000, frequency 11025 to 15975, and positions below 2000 bytes inside
        // a 4000-byte buffer.
        switch (i % 9) {
            case 0:
                EXPECT_EQ(PlaySoundBuffer(buffer, i % 2 ? DSBPLAY_LOOPING : 0), DS_OK);
                break;
            case 1:
                EXPECT_EQ(SetVolume(buffer, -(i % 50) * 10), DS_OK);
                break;
            case 2:
                EXPECT_EQ(SetPan(buffer, (i % 21 - 10) * 100), DS_OK);
                break;
            case 3:
                EXPECT_EQ(SetFrequency(buffer, 11025 + uint32_t(i % 100) * 50), DS_OK);
                break;
            case 4:
                EXPECT_EQ(GetCurrentPosition(buffer, &play, &write), DS_OK);
                break;
            case 5:
                EXPECT_EQ(GetStatus(buffer, &status), DS_OK);
                break;
            case 6:
                EXPECT_EQ(SetCurrentPosition(buffer, uint32_t(i % 1000) * 2), DS_OK);
                break;
            case 7:
                Fill(buffer, Bytes16(sine));
                break;
            case 8:
                EXPECT_EQ(StopSoundBuffer(buffer), DS_OK);
                break;
        }
    }
    // The device goes, with its buffers, while the output still mixes.
    ReleaseAudioDevice(device);
    device = nullptr;
    mixing = false;
    output.join();
}
}  // namespace
