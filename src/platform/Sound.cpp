// The sound device over SDL audio: buffers register their voice with one shared core, which the
// SDL callback mixes under the core's lock.
#include "platform/Sound.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <vector>

namespace plat {

namespace {
// Mixes the game's sounds into one 16-bit stereo stream, which SDL plays or a caller pulls through
// Render. A device and its buffers share ownership of one core, so the output stays open until the
// last of them is gone. With SDL output, creating the device starts the audio subsystem but opens
// nothing; setting a format on a primary buffer does that and fixes the mixing rate. Secondary
// buffers each own a voice and change its playback state under the core's lock, because the audio
// thread may be mixing at that moment.
SoundOutput g_soundOutput = SoundOutput::Sdl;
// Text of the last failure to start or open audio. CreateSoundDevice clears it; a later successful
// SetFormat does not.
std::string g_lastSoundError;

constexpr int kCallbackFrames = 1024;   // about 23 ms at 44100 Hz

// The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs blockAlign 2
// * 16 / 8 = 4 and avgBytesPerSec 4 * 44100 = 176400. Secondary data is held as int16_t samples,
// so 8 bits are refused there; a primary format may have them, since SetFormat takes only its
// rate.
bool IsValidPcmFormat(const WaveFormat& f, bool secondary) {
    if (f.formatTag != 1 || f.channels < 1 || f.channels > 2) return false;
    if (secondary ? f.bitsPerSample != 16 : (f.bitsPerSample != 8 && f.bitsPerSample != 16)) return false;
    if (f.samplesPerSec < SOUND_FREQUENCY_MIN || f.samplesPerSec > SOUND_FREQUENCY_MAX) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.avgBytesPerSec == f.blockAlign * f.samplesPerSec;
}
} // namespace

struct SoundCore {
    std::mutex lock;
    std::vector<MixVoice*> voices;   // every secondary buffer alive, playing or not
    // Borrowed pointers: each buffer adds its voice when constructed and removes it when
    // destroyed.
    uint32_t outputRate = 0;
    SoundOutput output = SoundOutput::Sdl;
    // 0 means that no output is open.
    SDL_AudioDeviceID sdlDevice = 0;
    bool sdlAudioStarted = false;

    ~SoundCore() {
        // The callback holds a bare pointer to this core, so the output must be closed before the
        // members go and before the subsystem is shut down.
        CloseOutput();
        if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Never called with the lock held: closing waits for a running callback, which takes it.
    void CloseOutput() {
        if (sdlDevice != 0) {
            SDL_CloseAudioDevice(sdlDevice);
            sdlDevice = 0;
        }
    }
    void Mix(int16_t* out, size_t frames) {
        std::lock_guard<std::mutex> guard(lock);
        // Two samples per frame, left and right: 1024 frames make a span of 2048 values.
        MixVoices(voices, std::span<int16_t>(out, frames * 2), outputRate);
    }
};

namespace {
void SDLCALL AudioCallback(void* userdata, Uint8* stream, int len) {
    auto* core = static_cast<SoundCore*>(userdata);
    // The output was opened as 16-bit stereo (SDL converts to the hardware), 4 bytes a frame.
    const size_t frames = static_cast<size_t>(len) / 4;
    core->Mix(reinterpret_cast<int16_t*>(stream), frames);
    // Bytes that do not fill a whole frame are silenced instead of being left unwritten: a len of
    // 4098 gives 1024 frames and 2 cleared bytes.
    if (len % 4 != 0) std::memset(stream + frames * 4, 0, static_cast<size_t>(len) % 4);
}
} // namespace

void SetSoundOutput(SoundOutput output) { g_soundOutput = output; }

std::string LastSoundError() { return g_lastSoundError; }

HRESULT CreateSoundDevice(std::unique_ptr<SoundDevice>* out) {
    if (out == nullptr) return E_INVALIDARG;
    // Emptied first, so on failure the caller holds no stale device.
    out->reset();
    g_lastSoundError.clear();
    auto core = std::make_shared<SoundCore>();
    core->output = g_soundOutput;
    switch (g_soundOutput) {
    case SoundOutput::Unavailable:
        g_lastSoundError = "audio output switched off";
        return E_NOTAVAILABLE;
    case SoundOutput::Manual:
        break;
    case SoundOutput::Sdl:
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            g_lastSoundError = SDL_GetError();
            return E_NOTAVAILABLE;
        }
        // Set only after the start succeeded, so the core's destructor never shuts down a
        // subsystem it did not start.
        core->sdlAudioStarted = true;
        break;
    }
    out->reset(new SoundDevice(std::move(core)));
    return S_OK;
}

// ---- SoundDevice ----

SoundDevice::SoundDevice(std::shared_ptr<SoundCore> core) : m_core(std::move(core)) {}

SoundDevice::~SoundDevice() = default;

HRESULT SoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>* out) {
    if (out == nullptr) return E_INVALIDARG;
    // Dropping an old buffer here also matters for locking: its destructor takes the core's lock,
    // so replacing it further down, with the lock held, would deadlock.
    out->reset();
    // A primary buffer has no samples or voice of its own; it serves to choose the output format,
    // so a size or format in the description is an error.
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) {
        if (desc.bufferBytes != 0 || desc.format != nullptr) return E_INVALIDARG;
        out->reset(new SoundBuffer(m_core, true));
        return S_OK;
    }
    if (!IsValidSecondary(desc)) return E_INVALIDARG;

    // calloc: a new buffer is silence, and the pages of a large one stay untouched (and cost
    // nothing) until its data is written, or are never touched when the data is handed over.
    std::shared_ptr<int16_t[]> pcm(static_cast<int16_t*>(std::calloc(desc.bufferBytes / 2, sizeof(int16_t))),
                                   [](int16_t* p) { std::free(p); });
    if (!pcm) return E_OUTOFMEMORY;
    // Constructed before the guard because the constructor takes the same non-recursive lock.
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(m_core, false));
    std::lock_guard<std::mutex> guard(m_core->lock);
    SetUpSecondary(*buffer, desc);
    buffer->m_pcm = std::move(pcm);
    buffer->m_voice.samples = buffer->m_pcm.get();
    *out = std::move(buffer);
    return S_OK;
}

bool SoundDevice::IsValidSecondary(const SoundBufferDesc& desc) {
    if ((desc.flags & DSBCAPS_PRIMARYBUFFER) || desc.format == nullptr || !IsValidPcmFormat(*desc.format, true))
        return false;
    // Whole frames only: with a blockAlign of 4, 4096 bytes pass and 4098 do not. It also makes
    // the size even, so halving it for int16_t samples loses nothing.
    return desc.bufferBytes != 0 && desc.bufferBytes % desc.format->blockAlign == 0;
}

// The caller must hold the core's lock, as the voice is already registered. For 16-bit stereo,
// 176400 bytes become 176400 / 4 = 44100 frames.
void SoundDevice::SetUpSecondary(SoundBuffer& buffer, const SoundBufferDesc& desc) {
    const WaveFormat& format = *desc.format;
    buffer.m_format = format;
    buffer.m_bytes = desc.bufferBytes;
    buffer.m_voice.channels = format.channels;
    buffer.m_voice.frames = desc.bufferBytes / format.blockAlign;
    buffer.m_voice.frequency = format.samplesPerSec;
}

// Takes ownership of the source even when it fails, in which case the source is destroyed. The
// buffer gets no sample memory; its voice borrows the source that the buffer owns.
HRESULT SoundDevice::CreateStreamingBuffer(const SoundBufferDesc& desc, std::unique_ptr<MixSource> source,
                                           std::unique_ptr<SoundBuffer>* out) {
    if (out == nullptr) return E_INVALIDARG;
    out->reset();
    if (source == nullptr || !IsValidSecondary(desc)) return E_INVALIDARG;
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(m_core, false));
    std::lock_guard<std::mutex> guard(m_core->lock);
    SetUpSecondary(*buffer, desc);
    buffer->m_source = std::move(source);
    buffer->m_voice.source = buffer->m_source.get();
    *out = std::move(buffer);
    return S_OK;
}

HRESULT SoundDevice::DuplicateSoundBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>* out) {
    if (out == nullptr) return E_INVALIDARG;
    out->reset();
    // Both buffers must belong to this device's core, since the one lock taken below has to cover
    // both voices.
    if (original.m_primary || original.m_core != m_core) return E_INVALIDARG;
    // Declared before the guard, so on the early return below the lock is released before the
    // copy's destructor asks for it.
    std::unique_ptr<SoundBuffer> copy(new SoundBuffer(m_core, false));
    std::lock_guard<std::mutex> guard(m_core->lock);
    // A streamed sound is shared through its bytes; the play position is the copy's own.
    std::unique_ptr<MixSource> cursor;
    if (original.m_source != nullptr) {
        cursor = original.m_source->NewCursor();
        if (cursor == nullptr) return E_OUTOFMEMORY;
    }
    copy->m_format = original.m_format;
    copy->m_bytes = original.m_bytes;
    copy->m_pcm = original.m_pcm;
    copy->m_source = std::move(cursor);
    // Brings over volume, pan, frequency and the sample pointer, but also the original's source
    // and play state. The lines below replace those before the lock is released, so the mixer
    // never sees the copy running on the original's source.
    copy->m_voice = original.m_voice;
    copy->m_voice.source = copy->m_source.get();
    copy->m_voice.position = 0;
    copy->m_voice.playing = false;
    copy->m_voice.looping = false;
    *out = std::move(copy);
    return S_OK;
}

void SoundDevice::Render(int16_t* out, size_t frames) {
    if (out == nullptr) return;
    m_core->Mix(out, frames);
}

// Stays 0 until a format has been set on a primary buffer.
uint32_t SoundDevice::OutputRate() const {
    std::lock_guard<std::mutex> guard(m_core->lock);
    return m_core->outputRate;
}

// ---- SoundBuffer ----

SoundBuffer::SoundBuffer(std::shared_ptr<SoundCore> core, bool primary)
    : m_core(std::move(core)), m_primary(primary) {
    if (!m_primary) {
        std::lock_guard<std::mutex> guard(m_core->lock);
        m_core->voices.push_back(&m_voice);
    }
}

SoundBuffer::~SoundBuffer() {
    if (!m_primary) {
        // Once the voice is removed under the lock, the mixer can no longer reach it, and the
        // samples or source may be freed.
        std::lock_guard<std::mutex> guard(m_core->lock);
        auto& voices = m_core->voices;
        voices.erase(std::remove(voices.begin(), voices.end(), &m_voice), voices.end());
    }
}

HRESULT SoundBuffer::GetStatus(uint32_t* status) const {
    if (status == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    *status = 0;
    // Looping is reported only together with playing; after Stop the flag may still be set in the
    // voice, but the status is 0.
    if (m_voice.playing) *status = DSBSTATUS_PLAYING | (m_voice.looping ? DSBSTATUS_LOOPING : 0);
    return S_OK;
}

// Leaves the position alone, so a stopped sound resumes where it was. Calling it on a playing
// sound just updates the looping flag.
HRESULT SoundBuffer::Play(uint32_t flags) {
    if (m_primary) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_voice.playing = true;
    m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    return S_OK;
}

HRESULT SoundBuffer::Stop() {
    if (m_primary) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_voice.playing = false;
    return S_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(uint32_t bytes) {
    if (m_primary) return E_INVALIDARG;
    // Rounds down to a whole frame: with a blockAlign of 4, byte 4410 becomes frame 1102, which
    // reads back as 4408. The primary check must come first, as a primary buffer's format is never
    // filled in.
    const uint32_t frame = bytes / m_format.blockAlign;
    if (frame >= m_voice.frames) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    // The position is fixed-point, with the whole frame above kPositionShift fraction bits;
    // reading it back drops the fraction.
    m_voice.position = static_cast<uint64_t>(frame) << kPositionShift;
    return S_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(uint32_t* bytes) const {
    if (m_primary || bytes == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    *bytes = static_cast<uint32_t>(m_voice.position >> kPositionShift) * m_format.blockAlign;
    return S_OK;
}

HRESULT SoundBuffer::SetVolume(int32_t volume) {
    if (m_primary || volume < SOUND_VOLUME_MIN || volume > SOUND_VOLUME_MAX) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_voice.volume = volume;
    return S_OK;
}

HRESULT SoundBuffer::GetVolume(int32_t* volume) const {
    if (m_primary || volume == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    *volume = m_voice.volume;
    return S_OK;
}

HRESULT SoundBuffer::SetPan(int32_t pan) {
    if (m_primary || pan < SOUND_PAN_LEFT || pan > SOUND_PAN_RIGHT) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_voice.pan = pan;
    return S_OK;
}

HRESULT SoundBuffer::GetPan(int32_t* pan) const {
    if (m_primary || pan == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    *pan = m_voice.pan;
    return S_OK;
}

// Sets this voice's own playback rate; the output rate and m_format stay as they are.
HRESULT SoundBuffer::SetFrequency(uint32_t hz) {
    if (m_primary || hz < SOUND_FREQUENCY_MIN || hz > SOUND_FREQUENCY_MAX) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_voice.frequency = hz;
    return S_OK;
}

HRESULT SoundBuffer::GetFrequency(uint32_t* hz) const {
    if (m_primary || hz == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    *hz = m_voice.frequency;
    return S_OK;
}

// Samples live in ordinary memory that is not lost, so there is nothing to bring back.
HRESULT SoundBuffer::Restore() { return S_OK; }

// Replaces the whole content, so the size must match exactly. Duplicates share the memory and hear
// the new data too; streamed buffers have none to fill.
HRESULT SoundBuffer::SetData(const void* data, uint32_t bytes) {
    if (m_primary || m_source != nullptr || data == nullptr || bytes != m_bytes) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(m_core->lock);
    std::memcpy(m_pcm.get(), data, bytes);
    return S_OK;
}

HRESULT SoundBuffer::SetData(std::vector<uint8_t>&& data) {
    if (m_primary || m_source != nullptr || data.size() != m_bytes) return E_INVALIDARG;
    // Duplicates play the same memory, so it is filled in place for them.
    if (m_pcm.use_count() > 1) return SetData(data.data(), static_cast<uint32_t>(data.size()));
    // Taken over instead of copied: a decoded sound never exists twice, not even for a moment.
    auto owner = std::make_shared<std::vector<uint8_t>>(std::move(data));
    // Points at the vector's bytes but shares ownership of the vector itself, so the samples live
    // as long as any buffer uses them.
    std::shared_ptr<int16_t[]> pcm(owner, reinterpret_cast<int16_t*>(owner->data()));
    std::lock_guard<std::mutex> guard(m_core->lock);
    // This may free the old samples, so the voice's pointer must change under the same lock.
    m_pcm = std::move(pcm);
    m_voice.samples = m_pcm.get();
    return S_OK;
}

HRESULT SoundBuffer::SetFormat(const WaveFormat& format) {
    if (!m_primary || !IsValidPcmFormat(format, false)) return E_INVALIDARG;
    SoundCore& core = *m_core;
    if (core.output != SoundOutput::Sdl) {
        std::lock_guard<std::mutex> guard(core.lock);
        core.outputRate = format.samplesPerSec;
        return S_OK;
    }
    // The old output goes first, so if opening the new one fails, none is left open.
    core.CloseOutput();
    // The mixer always writes 16-bit stereo; SDL converts that to what the hardware takes, and
    // only the rate may differ from the request (the mixer resamples to it).
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.samplesPerSec);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = AudioCallback;
    want.userdata = &core;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        g_lastSoundError = SDL_GetError();
        return E_NOTAVAILABLE;
    }
    {
        std::lock_guard<std::mutex> guard(core.lock);
        // SDL may grant another rate, say 48000 for a requested 44100, and the mixer must use the
        // granted one or pitch and speed would be off.
        core.outputRate = have.freq > 0 ? static_cast<uint32_t>(have.freq) : format.samplesPerSec;
    }
    core.sdlDevice = id;
    // SDL opens devices paused; starting only now means the first callback finds the rate already
    // set.
    SDL_PauseAudioDevice(id, 0);
    return S_OK;
}

} // namespace plat
