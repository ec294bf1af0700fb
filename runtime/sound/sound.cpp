// sound: the audio device, the sound table, the sound decoders and the
// making of a sound's buffer from WAV or decoded data.
#include "runtime/sound/sound.h"

#include <algorithm>  // min
#include <cstring>    // memcpy

#include "platform/audio/audio.h"          // the device and its buffers
#include "platform/system/system.h"        // HeapAllocate, HeapFree
#include "runtime/core/lifecycle.h"        // ProgramHeap
#include "runtime/core/objects.h"          // the sound table
#include "runtime/screen/screen.h"         // CreateHiddenWindow, ScreenWindow
#include "runtime/sound/sound_internal.h"  // SoundState, SoundRecord
#include "runtime/sound/wav.h"             // ReadWav

namespace {

SoundState state{};

// Sounds are static, take frequency, pan and volume, and stay audible
// whatever window has the focus.
constexpr uint32_t kSoundBufferCaps = platform::DSBCAPS_STATIC | platform::DSBCAPS_CTRLFREQUENCY |
                                      platform::DSBCAPS_CTRLPAN | platform::DSBCAPS_CTRLVOLUME |
                                      platform::DSBCAPS_GLOBALFOCUS |
                                      platform::DSBCAPS_GETCURRENTPOSITION2;

// Decoded sounds are signed 16-bit.
constexpr uint32_t kDecodedSampleBytes = 2;

// Also after a failed start, so that the next start tries afresh.
void ReleaseDevice() {
    if (state.primary) platform::ReleaseSoundBuffer(state.primary);
    if (state.device) platform::ReleaseAudioDevice(state.device);
    state.primary = nullptr;
    state.device = nullptr;
}

int32_t FailStart() {
    ReleaseDevice();
    return 0;
}

// The samples of a decoded sound, in a ProgramHeap block that the caller
// frees. Null when the decoder's numbers make no sound.
uint8_t* DecodeSound(platform::WaveFormat* format, uint32_t* byteCount) {
    const SoundDecoder* decoder = state.currentDecoder;
    int32_t channels = decoder->getChannels();
    int32_t samples = decoder->getSampleCount();
    int32_t frequency = decoder->getFrequency();
    if (channels <= 0 || samples <= 0 || frequency <= 0) return nullptr;
    // A block alignment must fit its 16 bits.
    if (channels > 0xFFFF / static_cast<int32_t>(kDecodedSampleBytes)) return nullptr;

    uint64_t frameBytes = static_cast<uint64_t>(channels) * kDecodedSampleBytes;
    uint64_t bytes =
        std::min<uint64_t>(static_cast<uint64_t>(samples) * frameBytes, kMaxDecodedSoundBytes);
    // The cut keeps whole frames.
    bytes -= bytes % frameBytes;
    auto* block = static_cast<uint8_t*>(platform::HeapAllocate(ProgramHeap, bytes));
    if (!block) return nullptr;
    decoder->decode(block, bytes, 0);

    *format = platform::WaveFormat{
        platform::WAVE_FORMAT_PCM,         static_cast<uint16_t>(channels),
        static_cast<uint32_t>(frequency),  static_cast<uint32_t>(frequency * frameBytes),
        static_cast<uint16_t>(frameBytes), static_cast<uint16_t>(kDecodedSampleBytes * 8)};
    *byteCount = static_cast<uint32_t>(bytes);
    return block;
}

// A buffer of the format holding the samples, or null.
platform::SoundBuffer* MakeFilledBuffer(const platform::WaveFormat& format, const uint8_t* samples,
                                        uint32_t byteCount, void** region1, uint32_t* bytes1,
                                        void** region2, uint32_t* bytes2) {
    platform::SoundBufferDescription description{kSoundBufferCaps, byteCount, &format};
    platform::SoundBuffer* buffer = nullptr;
    if (platform::CreateSoundBuffer(state.device, description, &buffer) != platform::DS_OK)
        return nullptr;
    if (platform::LockSoundBuffer(buffer, 0, byteCount, region1, bytes1, region2, bytes2, 0) !=
        platform::DS_OK) {
        platform::ReleaseSoundBuffer(buffer);
        return nullptr;
    }
    std::memcpy(*region1, samples, std::min(byteCount, *bytes1));
    return buffer;
}

}  // namespace

SoundState& Sound() {
    return state;
}

int32_t StartSoundSystem() {
    // A second start keeps the sounds it has.
    if (!state.sounds)
        state.sounds = CreateObjectTable(sizeof(SoundRecord), kSoundTableSize, ReleaseSound);
    if (!state.sounds) return 0;
    if (!CreateHiddenWindow()) return 0;
    if (state.device) return 1;

    platform::AudioDevice* device = nullptr;
    if (platform::CreateAudioDevice(&device) != platform::DS_OK) return 0;
    state.device = device;
    // The device binds to the window the program has now: the hidden one, as
    // the screen is opened later. Sounds stay audible under every window.
    if (platform::SetAudioCooperativeLevel(state.device, ScreenWindow(),
                                           platform::DSSCL_PRIORITY) != platform::DS_OK)
        return FailStart();
    platform::SoundBufferDescription description{platform::DSBCAPS_PRIMARYBUFFER, 0, nullptr};
    platform::SoundBuffer* primary = nullptr;
    if (platform::CreateSoundBuffer(state.device, description, &primary) != platform::DS_OK)
        return FailStart();
    state.primary = primary;
    return 1;
}

void StopSoundSystem() {
    if (state.sounds) {
        ResetObjectEnumeration(state.sounds);
        intptr_t number = 0;
        while (NextObject(state.sounds, &number)) ReleaseSound(number);
    }
    ReleaseDevice();
    // The table's memory goes with the ProgramHeap.
    state = SoundState{};
}

int32_t AddSoundDecoder(const SoundDecoder* decoder) {
    if (!decoder || state.decoderCount >= kMaxSoundDecoders) return 0;
    state.decoders[state.decoderCount++] = decoder;
    return 1;
}

int32_t FindSoundDecoder(const void* data, size_t length) {
    for (int32_t i = 0; i < state.decoderCount; ++i) {
        const SoundDecoder* decoder = state.decoders[i];
        if (decoder->check(nullptr, nullptr, static_cast<const uint8_t*>(data), length)) {
            state.currentDecoder = decoder;
            return 1;
        }
    }
    return 0;
}

intptr_t CreateSound(intptr_t number, const void* data, size_t length) {
    if (!data || !state.device) return 0;

    platform::WaveFormat format{};
    const uint8_t* samples = nullptr;
    uint32_t byteCount = 0;
    uint8_t* decoded = nullptr;
    WavData wav{};
    switch (ReadWav(static_cast<const uint8_t*>(data), length, &wav)) {
        case WavResult::Refused:
            return 0;
        case WavResult::Read:
            format =
                platform::WaveFormat{wav.format.formatTag,        wav.format.channels,
                                     wav.format.samplesPerSecond, wav.format.averageBytesPerSecond,
                                     wav.format.blockAlign,       wav.format.bitsPerSample};
            samples = wav.samples;
            byteCount = wav.byteCount;
            break;
        case WavResult::NotRiff:
            if (!FindSoundDecoder(data, length)) return 0;
            decoded = DecodeSound(&format, &byteCount);
            if (!decoded) return 0;
            samples = decoded;
            break;
    }

    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    platform::SoundBuffer* buffer =
        MakeFilledBuffer(format, samples, byteCount, &region1, &bytes1, &region2, &bytes2);
    if (decoded) platform::HeapFree(ProgramHeap, decoded);
    if (!buffer) return 0;

    // Only now is the sound that held the number released.
    auto* record = static_cast<SoundRecord*>(AllocateObject(state.sounds, number));
    platform::UnlockSoundBuffer(buffer, region1, bytes1, region2, bytes2);
    if (!record) {
        platform::ReleaseSoundBuffer(buffer);
        return 0;
    }
    record->buffer = buffer;
    platform::GetPan(buffer, &record->pan);
    platform::GetFrequency(buffer, &record->frequency);
    platform::GetVolume(buffer, &record->volume);
    if (number == AutoNumber) return reinterpret_cast<intptr_t>(record);
    return reinterpret_cast<intptr_t>(buffer);
}

intptr_t CreateSoundFromMemory(intptr_t number, const void* data) {
    return CreateSound(number, data, 0);
}

intptr_t CreateSoundFromMemory(intptr_t number, const void* data, size_t length) {
    return CreateSound(number, data, length);
}
