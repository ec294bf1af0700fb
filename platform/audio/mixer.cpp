// mixer: every playing buffer summed into the output; common to every backend.
//
// Each buffer is resampled to the output rate by linear interpolation between
// its two nearest frames, stepping through it by its frequency over the output
// rate in fixed point. Its gains (worked out once when volume or pan change)
// scale it into a 32-bit accumulator, and the sum is saturated into 16-bit
// output, so loud voices together clip instead of wrapping around. A one-shot
// buffer stops after its last frame; a looped one goes on from its first,
// interpolating across the seam. Depends on: audio_internal.h,
// audio_system.h (the output's rate and layout).
#include <algorithm>  // std::min, std::clamp
#include <cmath>      // std::pow, std::lround
#include <cstring>    // std::memcpy, std::memset

#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_system.h"

namespace platform {

namespace {

// Output frames mixed at a time: the accumulator lives on the stack.
constexpr int32_t kChunkFrames = 512;
// Interpolation weights keep 15 bits so that a difference of two samples
// times a weight stays inside 32 bits.
constexpr int kWeightBits = 15;

// One sample as a 16-bit signed value.
template <int Bits>
int32_t SampleAt(const uint8_t* data, uint32_t index) {
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(data[index]) - 128) * 256;
    } else {
        int16_t value;
        std::memcpy(&value, data + static_cast<size_t>(index) * 2, sizeof value);
        return value;
    }
}

int32_t Interpolate(int32_t from, int32_t to, int32_t weight) {
    return from + (((to - from) * weight) >> kWeightBits);
}

// Mixes `count` output frames of a buffer of this format into the
// accumulator from `position` on, and gives the position after them. The
// caller makes sure that every frame read lies inside the buffer: `count` ends
// at or before the frame after the last, and the last frame's neighbour is
// `seamFrame` (the first frame when looping, else the last one itself).
template <int Bits, int Channels>
uint64_t MixRun(const SampleStore& store, uint32_t seamFrame, uint64_t position, uint64_t step,
                int32_t gainLeft, int32_t gainRight, int32_t* accumulator, int32_t count) {
    const uint8_t* data = store.bytes.get();
    const uint32_t frames = store.frames;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t frame = static_cast<uint32_t>(position >> 32);
        const uint32_t next = frame + 1 < frames ? frame + 1 : seamFrame;
        const int32_t weight =
            static_cast<int32_t>((position >> (32 - kWeightBits)) & ((1u << kWeightBits) - 1));
        if constexpr (Channels == 1) {
            const int32_t value =
                Interpolate(SampleAt<Bits>(data, frame), SampleAt<Bits>(data, next), weight);
            accumulator[2 * i] += (value * gainLeft) >> 16;
            accumulator[2 * i + 1] += (value * gainRight) >> 16;
        } else {
            const int32_t left = Interpolate(SampleAt<Bits>(data, 2 * frame),
                                             SampleAt<Bits>(data, 2 * next), weight);
            const int32_t right = Interpolate(SampleAt<Bits>(data, 2 * frame + 1),
                                              SampleAt<Bits>(data, 2 * next + 1), weight);
            accumulator[2 * i] += (left * gainLeft) >> 16;
            accumulator[2 * i + 1] += (right * gainRight) >> 16;
        }
        position += step;
    }
    return position;
}

uint64_t MixRunOfFormat(const SampleStore& store, uint32_t seamFrame, const Playback& playback,
                        int32_t* accumulator, int32_t count) {
    const bool wide = store.format.bitsPerSample == 16;
    const bool stereo = store.format.channels == 2;
    const uint64_t p = playback.position;
    const uint64_t s = playback.step;
    const int32_t l = playback.gainLeft;
    const int32_t r = playback.gainRight;
    if (wide) {
        return stereo ? MixRun<16, 2>(store, seamFrame, p, s, l, r, accumulator, count)
                      : MixRun<16, 1>(store, seamFrame, p, s, l, r, accumulator, count);
    }
    return stereo ? MixRun<8, 2>(store, seamFrame, p, s, l, r, accumulator, count)
                  : MixRun<8, 1>(store, seamFrame, p, s, l, r, accumulator, count);
}

// Mixes the fade of a cut-off buffer: one-shot from where it was cut, its
// gains ramped down to nothing over the tail. Short, so read frame by frame.
template <int Bits, int Channels>
void MixTailOf(const SampleStore& store, Playback& playback, int32_t* accumulator, int32_t count) {
    const uint8_t* data = store.bytes.get();
    int32_t i = 0;
    for (; i < count && playback.tailFrames > 0; ++i, --playback.tailFrames) {
        const uint32_t frame = static_cast<uint32_t>(playback.tailPosition >> 32);
        if (frame >= store.frames) {
            playback.tailFrames = 0;
            break;
        }
        // kTailFrames is a power of two: the ramp is a shift.
        const int32_t left = playback.gainLeft * playback.tailFrames / kTailFrames;
        const int32_t right = playback.gainRight * playback.tailFrames / kTailFrames;
        const int32_t first = SampleAt<Bits>(data, Channels * frame);
        const int32_t second = Channels == 2 ? SampleAt<Bits>(data, Channels * frame + 1) : first;
        accumulator[2 * i] += (first * left) >> 16;
        accumulator[2 * i + 1] += (second * right) >> 16;
        playback.tailPosition += playback.step;
    }
}

void MixTail(SoundBuffer& buffer, int32_t* accumulator, int32_t count) {
    const SampleStore& store = *buffer.samples;
    Playback& playback = buffer.playback;
    if (store.locked) {
        playback.tailFrames = 0;
        return;
    }
    const bool wide = store.format.bitsPerSample == 16;
    const bool stereo = store.format.channels == 2;
    if (wide) {
        stereo ? MixTailOf<16, 2>(store, playback, accumulator, count)
               : MixTailOf<16, 1>(store, playback, accumulator, count);
    } else {
        stereo ? MixTailOf<8, 2>(store, playback, accumulator, count)
               : MixTailOf<8, 1>(store, playback, accumulator, count);
    }
}

// Mixes up to `count` output frames of one playing buffer and moves it on;
// a one-shot buffer that reaches its end stops there, back at its start.
void MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int32_t count) {
    Playback& playback = buffer.playback;
    const SampleStore& store = *buffer.samples;
    const uint64_t end = static_cast<uint64_t>(store.frames) << 32;
    const uint32_t seamFrame = playback.looping ? 0 : store.frames - 1;
    const bool silent = store.locked || (playback.gainLeft == 0 && playback.gainRight == 0);
    int32_t done = 0;
    for (;;) {
        if (playback.position >= end) {
            if (!playback.looping) {
                playback.playing = false;
                playback.position = 0;
                return;
            }
            playback.position %= end;
        }
        if (done == count) return;
        // Output frames until the position passes the last frame.
        const uint64_t untilEnd = (end - playback.position + playback.step - 1) / playback.step;
        const int32_t run =
            static_cast<int32_t>(std::min<uint64_t>(untilEnd, static_cast<uint64_t>(count - done)));
        if (silent) {
            playback.position += playback.step * static_cast<uint64_t>(run);
        } else {
            playback.position =
                MixRunOfFormat(store, seamFrame, playback, accumulator + 2 * done, run);
        }
        done += run;
    }
}

}  // namespace

int32_t GainOfLevel(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= DSBVOLUME_MIN) return 0;
    if (hundredthsOfDecibel >= 0) return kGainOne;
    const double gain = std::pow(10.0, hundredthsOfDecibel / 2000.0);
    return static_cast<int32_t>(std::lround(gain * kGainOne));
}

void CutOff(Playback& playback) {
    if (!playback.playing) return;
    playback.tailPosition = playback.position;
    playback.tailFrames = kTailFrames;
}

uint64_t StepOfFrequency(uint32_t frequency) {
    return (static_cast<uint64_t>(frequency) << 32) / static_cast<uint64_t>(kMixRate);
}

void MixAudio(int16_t* output, int32_t frames) {
    int32_t accumulator[kChunkFrames * kMixChannels];
    for (int32_t start = 0; start < frames; start += kChunkFrames) {
        const int32_t count = std::min(kChunkFrames, frames - start);
        std::memset(accumulator, 0, sizeof(int32_t) * static_cast<size_t>(count) * kMixChannels);
        for (SoundBuffer* buffer : LiveBuffers()) {
            if (!buffer->samples) continue;
            if (buffer->playback.tailFrames > 0) MixTail(*buffer, accumulator, count);
            if (buffer->playback.playing) MixBuffer(*buffer, accumulator, count);
        }
        int16_t* out = output + static_cast<size_t>(start) * kMixChannels;
        for (int32_t i = 0; i < count * kMixChannels; ++i) {
            out[i] = static_cast<int16_t>(std::clamp(accumulator[i], -32768, 32767));
        }
    }
}

}  // namespace platform
