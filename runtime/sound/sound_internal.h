// sound_internal: the sound library's state record and sound record, shared
// by its files; tests reach them here.
//
// Depends on: core (object tables), platform/audio/audio.h.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"  // AudioDevice, SoundBuffer
#include "runtime/core/objects.h"  // ObjectTable
#include "runtime/sound/sound.h"   // SoundDecoder

constexpr int32_t kMaxSoundDecoders = 100;
constexpr intptr_t kSoundTableSize = 64;  // records at first, and added at each growth

struct SoundRecord {
    platform::SoundBuffer* buffer;  // non-zero exactly while the sound exists
    void* voices;                   // node list of SoundVoice, the newest first
    int32_t pan;                    // the buffer's settings right after creation,
    uint32_t frequency;             // given to every extra voice
    int32_t volume;
};

// The payload of a node of a sound's voice list.
struct SoundVoice {
    platform::SoundBuffer* buffer;  // a duplicate of the sound's buffer
};

struct SoundState {
    platform::AudioDevice* device;  // present while the library is started
    platform::SoundBuffer* primary;
    ObjectTable* sounds;
    const SoundDecoder* decoders[kMaxSoundDecoders];
    int32_t decoderCount;
    const SoundDecoder* currentDecoder;  // the one that accepted last
};

// The library's one state record (zero before the start and after the end).
SoundState& Sound();

// Releases every voice of the record that is not plainly playing once: a
// stopped voice, a looping one or one whose buffer is lost.
void PurgeFinishedVoices(SoundRecord* record);
