// audio: the audio device and its sound buffers; common to every backend.
//
// The output opens with the first device and closes with the last; the mixer
// (mixer.cpp) then runs on the backend's output. Buffer settings are checked
// and turned into what the mixer uses (gains, step) here, outside the output
// lock, and handed over under it, so the lock is held only for a few stores.
// Depends on: audio_internal.h, audio_system.h, backend.h (the output and its
// lock), windows.h (IsWindow for the cooperative level).
#include "platform/audio/audio.h"

#include <algorithm>  // std::find, std::max, std::min
#include <cstring>    // std::memset
#include <new>        // std::nothrow

#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_system.h"
#include "platform/backend.h"
#include "platform/windows/windows.h"

namespace platform {

// A device records the window and level given by SetAudioCooperativeLevel; level stays 0 until
// then, and CreateSoundBuffer refuses such a device with DSERR_PRIOLEVELNEEDED.
struct AudioDevice {
    WindowHandle window = 0;
    uint32_t level = 0;  // 0 until a cooperative level is set
};

namespace {

// The one audio state. The device and buffer lists are also the liveness check: a pointer counts
// as alive only while it is listed here.
struct AudioState {
    std::vector<AudioDevice*> devices;  // in creation order
    std::vector<SoundBuffer*> buffers;  // every live buffer; see LiveBuffers
    // Set through SetAudioFailures. These flags make the matching later calls fail as if the
    // output or memory were missing.
    AudioFailures failures;
    bool outputOpen = false;
};

// The single instance behind every function in this file; the mixer reaches its buffer list
// through LiveBuffers.
AudioState audio;

// Holds the output lock for a scope.
class OutputLock {
  public:
    // Locks for the scope and unlocks in the destructor, so an early return inside a locked block
    // still releases the lock.
    OutputLock() { backend::LockAudioOutput(); }
    ~OutputLock() { backend::UnlockAudioOutput(); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;
};

// A linear search of the device list, so a null, released or never-made pointer is rejected before
// anything dereferences it.
bool IsDevice(const AudioDevice* device) {
    return device &&
           std::find(audio.devices.begin(), audio.devices.end(), device) != audio.devices.end();
}

bool IsBuffer(const SoundBuffer* buffer) {
    return buffer &&
           std::find(audio.buffers.begin(), audio.buffers.end(), buffer) != audio.buffers.end();
}

// The primary buffer has no sample store, so this is false for it even while it is alive.
bool IsSecondary(const SoundBuffer* buffer) {
    return IsBuffer(buffer) && buffer->samples != nullptr;
}

// For example, 16-bit stereo at 22050 per second passes only with blockAlign 4 (2 channels x 16 /
// 8).
bool IsSupportedFormat(const WaveFormat& format) {
    return format.formatTag == WAVE_FORMAT_PCM && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSecond >= DSBFREQUENCY_MIN &&
           format.samplesPerSecond <= DSBFREQUENCY_MAX &&
           IsOneFrameBlock(format.blockAlign, format.channels, format.bitsPerSample);
}

// Pan takes the level of the far side down: to the right, the left channel
// is attenuated by the pan, and the other way round.
void GainsOf(int32_t volume, int32_t pan, int32_t* left, int32_t* right) {
    *left = GainOfLevel(volume - std::max(pan, 0));
    *right = GainOfLevel(volume + std::min(pan, 0));
}

// The mixer walks this list on the audio thread, so the push happens under the output lock.
void Register(SoundBuffer* buffer) {
    OutputLock lock;
    audio.buffers.push_back(buffer);
}

// The buffer must still be listed. It is unlisted under the lock, so the mixer never meets it
// again, and deleted outside the lock. Its store is freed only when the last buffer sharing it
// goes.
void FreeBuffer(SoundBuffer* buffer) {
    {
        OutputLock lock;
        audio.buffers.erase(std::find(audio.buffers.begin(), audio.buffers.end(), buffer));
        // A lock left open would keep the shared samples silent for good.
        if (buffer->holdsLock) buffer->samples->locked = false;
    }
    delete buffer;
}

// Does nothing when the output is already closed, so callers can call it without checking.
void CloseOutput() {
    if (!audio.outputOpen) return;
    backend::CloseAudioOutput();
    audio.outputOpen = false;
}

}  // namespace

std::vector<SoundBuffer*>& LiveBuffers() {
    return audio.buffers;
}

// Opens the backend output only for the first device; later devices reuse it. A forced output
// failure reports DSERR_NODRIVER the same way a real one does.
AudioResult CreateAudioDevice(AudioDevice** device) {
    if (!device) return DSERR_INVALIDPARAM;
    *device = nullptr;
    if (!audio.outputOpen) {
        if (audio.failures.output || !backend::OpenAudioOutput()) return DSERR_NODRIVER;
        audio.outputOpen = true;
    }
    auto* made = new (std::nothrow) AudioDevice;
    if (!made) {
        // Closes the output only if no other device is using it.
        if (audio.devices.empty()) CloseOutput();
        return DSERR_OUTOFMEMORY;
    }
    audio.devices.push_back(made);
    *device = made;
    return DS_OK;
}

void ReleaseAudioDevice(AudioDevice* device) {
    if (!IsDevice(device)) return;
    // The buffers are gathered first because FreeBuffer erases from audio.buffers, which would
    // break a loop running over that same list.
    std::vector<SoundBuffer*> own;
    for (SoundBuffer* buffer : audio.buffers) {
        if (buffer->device == device) own.push_back(buffer);
    }
    for (SoundBuffer* buffer : own) FreeBuffer(buffer);
    audio.devices.erase(std::find(audio.devices.begin(), audio.devices.end(), device));
    delete device;
    if (audio.devices.empty()) CloseOutput();
}

AudioResult SetAudioCooperativeLevel(AudioDevice* device, WindowHandle window, uint32_t level) {
    // The level must lie in 1..4 and the window must exist. Only the stored level's being non-zero
    // matters later.
    if (!IsDevice(device) || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY ||
        !IsWindow(window)) {
        return DSERR_INVALIDPARAM;
    }
    device->window = window;
    device->level = level;
    return DS_OK;
}

AudioResult CreateSoundBuffer(AudioDevice* device, const SoundBufferDescription& description,
                              SoundBuffer** buffer) {
    if (!IsDevice(device) || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    // Checked before the description, so a device without a level gets this code whatever the
    // description says.
    if (device->level == 0) return DSERR_PRIOLEVELNEEDED;
    const bool primary = description.flags & DSBCAPS_PRIMARYBUFFER;
    std::shared_ptr<SampleStore> store;
    if (primary) {
        // A primary buffer takes neither a size nor a format.
        if (description.bufferBytes != 0 || description.format) return DSERR_INVALIDPARAM;
    } else {
        if (!description.format) return DSERR_INVALIDPARAM;
        const WaveFormat& format = *description.format;
        if (!IsSupportedFormat(format)) return DSERR_BADFORMAT;
        // At least one whole frame keeps store->frames at 1 or more, which the mixer relies on.
        if (description.bufferBytes < format.blockAlign || description.bufferBytes > DSBSIZE_MAX) {
            return DSERR_INVALIDPARAM;
        }
    }
    // Checked after validation, so bad arguments still report their own code while failures are
    // forced.
    if (audio.failures.buffers) return DSERR_OUTOFMEMORY;
    if (!primary) {
        const WaveFormat& format = *description.format;
        store = std::make_shared<SampleStore>();
        store->format = format;
        store->size = description.bufferBytes;
        // Whole frames only: 1001 bytes at blockAlign 4 gives 250 frames, and the last byte is
        // kept but never played.
        store->frames = description.bufferBytes / format.blockAlign;
        store->bytes.reset(new (std::nothrow) uint8_t[description.bufferBytes]);
        if (!store->bytes) return DSERR_OUTOFMEMORY;
        // The format's silence: unsigned 8-bit samples centre on 128.
        std::memset(store->bytes.get(), format.bitsPerSample == 8 ? 0x80 : 0,
                    description.bufferBytes);
    }
    auto* made = new (std::nothrow) SoundBuffer;
    // On this return the store is freed when the local shared_ptr goes out of scope.
    if (!made) return DSERR_OUTOFMEMORY;
    made->device = device;
    made->flags = description.flags;
    made->samples = std::move(store);
    // A primary buffer keeps frequency 0 and step 0. The default gains of kGainOne match volume 0
    // and pan 0.
    if (made->samples) {
        made->frequency = made->samples->format.samplesPerSecond;
        made->playback.step = StepOfFrequency(made->frequency);
    }
    // Listed only once every field is set, so the mixer never sees a half-built buffer.
    Register(made);
    *buffer = made;
    return DS_OK;
}

AudioResult DuplicateSoundBuffer(AudioDevice* device, SoundBuffer* original,
                                 SoundBuffer** duplicate) {
    if (!IsDevice(device) || !IsBuffer(original) || !duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // The primary buffer has no samples to share.
    if (!original->samples) return DSERR_INVALIDCALL;
    if (audio.failures.duplicates) return DSERR_OUTOFMEMORY;
    auto* made = new (std::nothrow) SoundBuffer;
    if (!made) return DSERR_OUTOFMEMORY;
    // The duplicate belongs to the device passed in, which need not be the original's. Its
    // playback record starts at its defaults: stopped, at position 0.
    made->device = device;
    made->flags = original->flags;
    // The store is shared, not copied: writes through either buffer are heard in both.
    made->samples = original->samples;
    made->frequency = original->frequency;
    made->volume = original->volume;
    made->pan = original->pan;
    made->playback.step = StepOfFrequency(made->frequency);
    GainsOf(made->volume, made->pan, &made->playback.gainLeft, &made->playback.gainRight);
    Register(made);
    *duplicate = made;
    return DS_OK;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
    if (IsBuffer(buffer)) FreeBuffer(buffer);
}

AudioResult LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** region1,
                            uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags) {
    if (!IsBuffer(buffer) || !region1 || !bytes1) return DSERR_INVALIDPARAM;
    if (!buffer->samples) return DSERR_INVALIDCALL;
    SampleStore& store = *buffer->samples;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = store.size;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        OutputLock lock;
        // Read under the lock because the mixer moves the position. The whole-frame part (the high
        // 32 bits) times blockAlign gives a byte offset.
        offset = static_cast<uint32_t>(buffer->playback.position >> 32) * store.format.blockAlign;
    }
    // A count above the buffer's size is rejected, so a wrapped range never overlaps itself.
    if (bytes == 0 || bytes > store.size || offset >= store.size) return DSERR_INVALIDPARAM;
    {
        OutputLock lock;
        // The lock flag lives on the shared store, so a lock held through a duplicate blocks this
        // one too.
        if (store.locked) return DSERR_INVALIDCALL;
        store.locked = true;
    }
    // Example: a 1000-byte store, offset 800, 400 bytes gives 200 bytes at 800 and 200 from the
    // start.
    const uint32_t first = std::min(bytes, store.size - offset);
    *region1 = store.bytes.get() + offset;
    *bytes1 = first;
    // Without a place for the second region only the first is locked.
    if (region2 && bytes2) {
        *region2 = bytes > first ? store.bytes.get() : nullptr;
        *bytes2 = bytes - first;
    }
    // Records which buffer holds the store's lock, so Unlock can check the regions and FreeBuffer
    // can release the lock.
    buffer->holdsLock = true;
    buffer->lockedRegion1 = *region1;
    // Without a count for it, no second region was given out.
    buffer->lockedRegion2 = region2 && bytes2 ? *region2 : nullptr;
    return DS_OK;
}

AudioResult UnlockSoundBuffer(SoundBuffer* buffer, void* region1, uint32_t /*bytes1*/,
                              void* region2, uint32_t /*bytes2*/) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    if (!buffer->holdsLock) return DSERR_INVALIDCALL;
    // Only the pointers are compared; the byte counts are ignored, and a null second region is
    // accepted.
    if (region1 != buffer->lockedRegion1 || (region2 && region2 != buffer->lockedRegion2)) {
        return DSERR_INVALIDPARAM;
    }
    {
        OutputLock lock;
        buffer->samples->locked = false;
    }
    buffer->holdsLock = false;
    buffer->lockedRegion1 = buffer->lockedRegion2 = nullptr;
    return DS_OK;
}

AudioResult PlaySoundBuffer(SoundBuffer* buffer, uint32_t flags) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    OutputLock lock;
    // The position is not reset, so playing resumes where the buffer stopped.
    buffer->playback.playing = true;
    buffer->playback.looping = flags & DSBPLAY_LOOPING;
    return DS_OK;
}

AudioResult StopSoundBuffer(SoundBuffer* buffer) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    OutputLock lock;
    // Called before playing is cleared because CutOff does nothing for a sound that is not
    // playing.
    CutOff(buffer->playback);
    buffer->playback.playing = false;
    buffer->playback.looping = false;
    return DS_OK;
}

AudioResult SetCurrentPosition(SoundBuffer* buffer, uint32_t position) {
    // The primary buffer gets DSERR_INVALIDCALL; a dead pointer gets DSERR_INVALIDPARAM.
    if (!IsSecondary(buffer)) return IsBuffer(buffer) ? DSERR_INVALIDCALL : DSERR_INVALIDPARAM;
    const SampleStore& store = *buffer->samples;
    if (position >= store.size) return DSERR_INVALIDPARAM;
    // Rounds down to a frame start: byte 10 at blockAlign 4 is frame 2. Shifted left 32, the frame
    // becomes the fixed-point position.
    const uint64_t frame = position / store.format.blockAlign;
    OutputLock lock;
    // The fade starts from the old place before the position moves.
    CutOff(buffer->playback);
    buffer->playback.position = frame << 32;
    return DS_OK;
}

AudioResult GetCurrentPosition(SoundBuffer* buffer, uint32_t* play, uint32_t* write) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    uint32_t position = 0;
    if (buffer->samples) {
        OutputLock lock;
        // A position that reached the end of a one-shot buffer is shown as
        // the start it goes back to once mixed.
        const uint32_t frame = static_cast<uint32_t>(buffer->playback.position >> 32);
        // A one-shot buffer that has reached frame == frames is reported as byte 0. The primary
        // buffer always reports 0.
        position = frame < buffer->samples->frames ? frame * buffer->samples->format.blockAlign : 0;
    }
    if (play) *play = position;
    if (write) *write = position;
    return DS_OK;
}

AudioResult GetStatus(SoundBuffer* buffer, uint32_t* status) {
    if (!IsBuffer(buffer) || !status) return DSERR_INVALIDPARAM;
    // Read under the lock because the mixer clears playing when a one-shot sound ends.
    OutputLock lock;
    *status = 0;
    if (buffer->playback.playing) {
        *status = DSBSTATUS_PLAYING | (buffer->playback.looping ? DSBSTATUS_LOOPING : 0);
    }
    return DS_OK;
}

AudioResult SetFrequency(SoundBuffer* buffer, uint32_t frequency) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    // The primary buffer answers as if it lacked the control flag.
    if (!buffer->samples || !(buffer->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = buffer->samples->format.samplesPerSecond;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    // Written outside the lock because the mixer reads only playback.step.
    buffer->frequency = frequency;
    const uint64_t step = StepOfFrequency(frequency);
    OutputLock lock;
    buffer->playback.step = step;
    return DS_OK;
}

AudioResult GetFrequency(SoundBuffer* buffer, uint32_t* frequency) {
    if (!IsBuffer(buffer) || !frequency) return DSERR_INVALIDPARAM;
    if (!buffer->samples || !(buffer->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    *frequency = buffer->frequency;
    return DS_OK;
}

namespace {

// Works the buffer's volume and pan out into the mixer's gains, outside the
// output lock, then hands them over under it.
void ApplyGains(SoundBuffer* buffer) {
    int32_t left, right;
    // Example: volume -1000 with pan 2000 gives the left channel GainOfLevel(-3000) and the right
    // GainOfLevel(-1000).
    GainsOf(buffer->volume, buffer->pan, &left, &right);
    OutputLock lock;
    buffer->playback.gainLeft = left;
    buffer->playback.gainRight = right;
}

}  // namespace

AudioResult SetVolume(SoundBuffer* buffer, int32_t volume) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    if (!(buffer->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    // Stored before ApplyGains, which reads both volume and pan from the buffer.
    buffer->volume = volume;
    ApplyGains(buffer);
    return DS_OK;
}

AudioResult GetVolume(SoundBuffer* buffer, int32_t* volume) {
    if (!IsBuffer(buffer) || !volume) return DSERR_INVALIDPARAM;
    if (!(buffer->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = buffer->volume;
    return DS_OK;
}

AudioResult SetPan(SoundBuffer* buffer, int32_t pan) {
    if (!IsBuffer(buffer)) return DSERR_INVALIDPARAM;
    if (!(buffer->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    // The mixer does not read the stored pan; it takes effect through the gains that ApplyGains
    // recomputes here.
    buffer->pan = pan;
    ApplyGains(buffer);
    return DS_OK;
}

AudioResult GetPan(SoundBuffer* buffer, int32_t* pan) {
    if (!IsBuffer(buffer) || !pan) return DSERR_INVALIDPARAM;
    if (!(buffer->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *pan = buffer->pan;
    return DS_OK;
}

void SetAudioFailures(const AudioFailures& failures) {
    // Affects later calls only; devices and buffers that already exist are left as they are.
    audio.failures = failures;
}

int32_t LiveAudioDevices() {
    // The count of devices not yet released.
    return static_cast<int32_t>(audio.devices.size());
}

int32_t LiveSoundBuffers() {
    // Counts primary buffers and duplicates alike.
    return static_cast<int32_t>(audio.buffers.size());
}

bool AudioOutputIsOpen() {
    return audio.outputOpen;
}

void ResetAudioSystem() {
    while (!audio.devices.empty()) ReleaseAudioDevice(audio.devices.front());
    audio.failures = AudioFailures{};
    // The output is also closed when the loop released no device, so the state always ends closed
    // and empty.
    CloseOutput();
}

}  // namespace platform
