// audio internals: the records that the device code (audio.cpp) and the mixer
// (mixer.cpp) share.
//
// A buffer's samples live in a store that its duplicates share. What the mixer
// reads and moves on (the playback record, the store's lock flag and the list
// of buffers) changes only under the output lock, so a buffer is never half
// set up while it is mixed. Depends on: audio.h.
#pragma once

#include <cstdint>
#include <memory>  // std::shared_ptr, std::unique_ptr
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

// Gains are fixed point with 16 fraction bits: kGainOne leaves a sample as it
// is.
constexpr int32_t kGainOne = 1 << 16;

struct SampleStore {
    WaveFormat format;
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size;    // bytes
    uint32_t frames;  // whole frames, at least one
    // Set from Lock to Unlock: the caller may be writing, so the mixer plays
    // silence instead of reading. Guarded by the output lock.
    bool locked = false;
};

// Guarded by the output lock.
struct Playback {
    bool playing = false;
    bool looping = false;
    // The next frame to mix, in frames with 32 fraction bits.
    uint64_t position = 0;
    // Frames of the buffer per output frame (its frequency over the output
    // rate), with 32 fraction bits.
    uint64_t step = 0;
    int32_t gainLeft = kGainOne;
    int32_t gainRight = kGainOne;
    // A sound cut off while it played (stopped, or moved to another place)
    // fades out from where it was over a few milliseconds instead of falling
    // silent at once, which would click. Frames of the fade still to mix.
    int32_t tailFrames = 0;
    uint64_t tailPosition = 0;
};

// Output frames over which a cut-off sound fades out (about 3 ms).
constexpr int32_t kTailFrames = 128;

// Starts the fade of a sound that is cut off where it plays now; nothing for
// a sound that is not playing. Under the output lock.
void CutOff(Playback& playback);

struct SoundBuffer {
    AudioDevice* device = nullptr;
    uint32_t flags = 0;
    std::shared_ptr<SampleStore> samples;  // null for the primary buffer
    // As last set; the mixer works from the playback record's forms of them.
    uint32_t frequency = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    Playback playback;
    // This buffer holds its store's lock, with the regions it gave out.
    bool holdsLock = false;
    void* lockedRegion1 = nullptr;
    void* lockedRegion2 = nullptr;
};

// Every live buffer, in creation order: what the mixer walks. Only the
// device code changes it, under the output lock.
std::vector<SoundBuffer*>& LiveBuffers();

// The gain of a level in hundredths of a decibel (0 and below; -10000 and
// below is silence).
int32_t GainOfLevel(int32_t hundredthsOfDecibel);
// The playback step of a frequency at the output rate.
uint64_t StepOfFrequency(uint32_t frequency);

}  // namespace platform
