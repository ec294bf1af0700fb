// playback: starting sounds and their extra voices, and releasing sounds.
//
// A sound restarts its own buffer, so playing it again cuts it and starts
// from the first sample. An extra voice is a duplicate of the buffer that
// plays over whatever plays already; finished voices are dropped at the next
// extra-voice start of the same sound.
#include "platform/audio/audio.h"          // buffers, duplicates, status
#include "runtime/core/objects.h"          // FindObject, FreeObject, node lists
#include "runtime/sound/sound.h"           // what this file implements
#include "runtime/sound/sound_internal.h"  // SoundRecord, SoundVoice

namespace {

constexpr size_t kVoiceNodeSize = kNodeLinks + sizeof(SoundVoice);

int32_t AddVoice(SoundRecord* record, uint32_t playFlags) {
    PurgeFinishedVoices(record);
    auto* voice = static_cast<SoundVoice*>(AddNode(&record->voices, kVoiceNodeSize));
    if (!voice) return 0;
    if (platform::DuplicateSoundBuffer(Sound().device, record->buffer, &voice->buffer) !=
        platform::DS_OK) {
        RemoveNode(&record->voices, voice);
        return 0;
    }
    platform::SetFrequency(voice->buffer, record->frequency);
    platform::SetVolume(voice->buffer, record->volume);
    platform::SetPan(voice->buffer, record->pan);
    platform::PlaySoundBuffer(voice->buffer, playFlags);
    return 1;
}

}  // namespace

void PurgeFinishedVoices(SoundRecord* record) {
    void* voice = record->voices;
    while (voice) {
        void* older = OlderNode(voice);
        auto* v = static_cast<SoundVoice*>(voice);
        uint32_t status = 0;
        platform::GetStatus(v->buffer, &status);
        // Only a voice playing once will end by itself: a looping one would
        // hold its buffer for good.
        if (status != platform::DSBSTATUS_PLAYING) {
            platform::ReleaseSoundBuffer(v->buffer);
            RemoveNode(&record->voices, voice);
        }
        voice = older;
    }
}

int32_t StartSound(intptr_t number, int32_t flags) {
    auto* record = static_cast<SoundRecord*>(FindObject(Sound().sounds, number));
    if (!record) return 0;
    uint32_t playFlags = (flags & kSoundLoop) ? platform::DSBPLAY_LOOPING : 0;
    if (flags & kSoundExtraVoice) return AddVoice(record, playFlags);
    platform::StopSoundBuffer(record->buffer);
    platform::SetCurrentPosition(record->buffer, 0);
    return platform::PlaySoundBuffer(record->buffer, playFlags) == platform::DS_OK ? 1 : 0;
}

int32_t StartSoundOnce(intptr_t number) {
    return StartSound(number, 0);
}

void ReleaseSound(intptr_t number) {
    ObjectTable* sounds = Sound().sounds;
    auto* record = static_cast<SoundRecord*>(FindObject(sounds, number));
    if (!record) return;
    while (record->voices) {
        platform::ReleaseSoundBuffer(static_cast<SoundVoice*>(record->voices)->buffer);
        RemoveNode(&record->voices, record->voices);
    }
    platform::ReleaseSoundBuffer(record->buffer);
    FreeObject(sounds, number);
}
