// The sound manager: buffers per sound, round-robin play, groups and the fade clock.
#include "media/SoundManager.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include "media/OggDecode.h"
#include "platform/Sound.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"

// Holds every sound as a record of one or more buffers and refers to it by its position in
// m_sounds, the index AddSound hands out. Init must succeed first, since until then the public
// calls return without acting. Play takes a record's buffers in turn, while Stop and SetVolume
// either act at once or only set a target volume. Update then moves the current volume towards
// that target and ApplyParams writes it to the buffers. Release, which also runs on destruction,
// drops the buffers before the device and makes all indices invalid.
CSoundManager::~CSoundManager() { Release(); }

namespace {
// Together with the period below, a fade from 1 to 0 takes about 20 steps, or two seconds; from 1
// to 0.5 it takes about one second.
constexpr float kFadeStep = 0.05f;
constexpr float kFadePeriod = 0.1f;
// Far more copies of one sound than can ever overlap audibly; a list asking for millions of
// buffers would otherwise exhaust memory while loading.
constexpr int kMaxBuffers = 64;
// Music runs for half a minute and more, 5 MB and up once decoded: such sounds stay compressed
// and are decoded as they play. The effects, all well under this, are held decoded, ready at once.
constexpr size_t kStreamAboveBytes = 1024 * 1024;

// Copies (every buffer after the first) first get a different value so that the final one is
// taken for certain; at the minimum that first value is out of range and simply refused.
void SetBufferVolume(plat::SoundBuffer& buffer, bool isCopy, int32_t volume) {
    if (isCopy) buffer.SetVolume(volume - 1);
    buffer.SetVolume(volume);
}

// The status is compared as a whole value, not bit by bit: zero, a lone BUFFERLOST or a lone
// TERMINATED count as silent, and any other value counts as playing.
bool StatusSaysPlaying(uint32_t status) {
    return status != 0 && status != DSBSTATUS_BUFFERLOST && status != DSBSTATUS_TERMINATED;
}

bool BufferPlays(const plat::SoundBuffer& buffer) {
    uint32_t status = 0;
    // A buffer that cannot report its status counts as silent, so the setters called without force
    // still write to it.
    if (FAILED(buffer.GetStatus(&status))) return false;
    return StatusSaysPlaying(status);
}

// Factor x file rate, limited to what a buffer takes and truncated (a NaN factor gives the
// lowest rate rather than an undefined conversion).
uint32_t FrequencyValue(float factor, uint32_t samplesPerSec) {
    // A factor of 1.5 on a 44100 Hz file asks for 66150.
    const float rate = factor * static_cast<float>(samplesPerSec);
    if (!(rate >= static_cast<float>(plat::SOUND_FREQUENCY_MIN))) return plat::SOUND_FREQUENCY_MIN;
    if (rate > static_cast<float>(plat::SOUND_FREQUENCY_MAX)) return plat::SOUND_FREQUENCY_MAX;
    return static_cast<uint32_t>(rate);
}

// -1 .. 1 onto -3500 .. 3500. Values beyond that are passed on (and refused by the buffer when
// out of its range); only what cannot be converted at all is held in bounds.
int32_t PanValue(float pan) {
    // Pan 0 gives 0, 0.5 gives 1.5 * 0.5 * 7000 - 3500 = 1750, and -1 gives -3500.
    double value = (pan + 1) * 0.5 * 7000 - 3500;
    if (std::isnan(value)) value = 0;
    // An infinite or huge pan would not fit an int32_t, and converting it would be undefined, so
    // the clamp has to come before the cast.
    value = std::clamp(value, -20000.0, 20000.0);
    return static_cast<int32_t>(value);
}
} // namespace

int32_t LinearToDirectSoundVolume(double v) {
    // Written as a negated test so that NaN is caught along with zero and negative values, before
    // the division below.
    if (!(v > 0)) return plat::SOUND_VOLUME_MIN;
    if (v >= 1) return plat::SOUND_VOLUME_MAX;
    // For v = 0.5 this is -3500 * log10(2) = -1053.6, which the cast turns into -1053; v = 0.1
    // gives exactly one decade, about -3500.
    const double value = -3500.0 * std::log10(1.0 / v);
    if (value < plat::SOUND_VOLUME_MIN) return plat::SOUND_VOLUME_MIN;
    return static_cast<int32_t>(value);
}

HRESULT CSoundManager::Init(int channels, int frequency, int bits) {
    // Cleared first and set again only after every step has worked, so a failed Init leaves the
    // other methods returning early.
    m_initialised = false;
    HRESULT hr = plat::CreateSoundDevice(&m_pDS);
    if (FAILED(hr)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sound->Init->DirectSoundCreate8 failed (hr: %x)\n",
                    static_cast<unsigned>(hr));
        LogMessageA("Sound output: %s\n", plat::LastSoundError().c_str());
        return hr;
    }
    if (!m_pDS) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sound->Init->m_pDS is NULL !!!\n");
        return E_FAIL;
    }
    // The output is not shared per window here, so there is no cooperative level to set.

    plat::SoundBufferDesc desc;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    // The primary buffer exists only to set the output format and is dropped again at the end;
    // sounds get their own buffers in AddSound.
    std::unique_ptr<plat::SoundBuffer> primary;
    hr = m_pDS->CreateSoundBuffer(desc, &primary);
    if (FAILED(hr)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sound->Init-> CreateSoundBuffer failed (hr: %x)\n",
                    static_cast<unsigned>(hr));
        m_pDS.reset();
        return hr;
    }
    plat::WaveFormat format;
    format.formatTag = 1;
    // The clamps keep the narrowing casts from wrapping: 70000 channels would become 4464, but
    // here become 65535.
    format.channels = static_cast<uint16_t>(std::clamp(channels, 0, 0xFFFF));
    format.samplesPerSec = static_cast<uint32_t>(std::max(frequency, 0));
    format.bitsPerSample = static_cast<uint16_t>(std::clamp(bits, 0, 0xFFFF));
    // For 2 channels, 16 bits and 44100 Hz this gives 4 bytes per frame and, on the next line,
    // 176400 bytes per second.
    format.blockAlign = static_cast<uint16_t>(format.bitsPerSample / 8 * format.channels);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    hr = primary->SetFormat(format);
    if (FAILED(hr)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sound->Init->SetFormat failed (hr: %x)\n",
                    static_cast<unsigned>(hr));
        LogMessageA("Sound output: %s\n", plat::LastSoundError().c_str());
        // The buffer goes before the device that created it, here as in Release.
        primary.reset();
        m_pDS.reset();
        return hr;
    }
    primary.reset();
    m_initialised = true;
    return S_OK;
}

// The record stays local until all its buffers exist, so an early return frees what was built and
// leaves m_sounds and the indices already given out unchanged. The caller's index is then -1. On
// success the index is the record's position in the list.
HRESULT CSoundManager::AddSound(const char16_t* path, int idHash, int groupHash, int buffers, float maxVolume,
                                float pan, float frequency, int* index) {
    if (index != nullptr) *index = -1;
    if (!m_initialised) return E_FAIL;

    auto record = std::make_unique<SoundRecord>();
    // Zero or a negative count becomes one buffer. A stored record therefore has at least one,
    // which Play relies on when it indexes m_buffers and takes the modulo by its size.
    record->m_bufferCount = std::max(buffers, 1);
    if (record->m_bufferCount > kMaxBuffers) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"AddSound->%d buffers asked for, using %d\n",
                    record->m_bufferCount, kMaxBuffers);
        record->m_bufferCount = kMaxBuffers;
    }
    record->m_idHash = idHash;
    record->m_groupHash = groupHash;
    record->m_maxVolume = maxVolume;
    record->m_pan = pan;
    record->m_frequency = frequency;
    record->m_currentVolume = 1.0f;
    record->m_targetVolume = 1.0f;

    std::vector<uint8_t> data;
    std::shared_ptr<const OggStream> stream;
    plat::WaveFormat format;
    const int decoded = LoadOggSound(path, kStreamAboveBytes, &data, &stream, &format);
    if (decoded == -1) return E_FAIL;
    if (decoded != 0) {   // opened but not decoded: the buffer below refuses no data
        data.clear();
        stream.reset();
    }

    plat::SoundBufferDesc desc;
    desc.flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    // The size is the decoded length even when the data stays compressed: half a minute at 44100
    // Hz is 1323000 frames, and at 4 bytes each that makes 5292000 bytes.
    desc.bufferBytes = stream ? stream->frames * static_cast<uint32_t>(format.blockAlign)
                              : static_cast<uint32_t>(data.size());
    desc.format = &format;
    std::unique_ptr<plat::SoundBuffer> buffer;
    HRESULT hr = stream ? m_pDS->CreateStreamingBuffer(desc, NewOggCursor(stream), &buffer)
                        : m_pDS->CreateSoundBuffer(desc, &buffer);
    if (FAILED(hr)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"AddSound->Failed creating SoundBuffer!\nHR=%x\n",
                    static_cast<unsigned>(hr));
        return hr;
    }
    int restored = 0;
    // The result is ignored on purpose, because RestoreBuffer answers E_FAIL for a buffer that was
    // not lost, the normal case here.
    RestoreBuffer(buffer.get(), &restored);
    // A streaming buffer already got its cursor when it was created, so only a decoded sound has
    // data to hand over. The vector is moved from and must not be read after this.
    hr = stream ? S_OK : buffer->SetData(std::move(data));
    if (FAILED(hr)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"AddSound->Failed LOCK on buffer!\n");
        return hr;
    }

    record->m_buffers.push_back(std::move(buffer));
    // Copies are made only after the first buffer has its data, which they share.
    for (int k = 1; k < record->m_bufferCount; ++k) {
        std::unique_ptr<plat::SoundBuffer> copy;
        hr = m_pDS->DuplicateSoundBuffer(*record->m_buffers[0], &copy);
        if (FAILED(hr)) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"addSound->failed duplicateSoundBuffer\n");
            return hr;
        }
        record->m_buffers.push_back(std::move(copy));
    }
    // Must be stored before ApplyParams runs, because the playback rate is worked out from
    // m_format.samplesPerSec.
    record->m_format = format;
    m_sounds.push_back(std::move(record));
    const int added = static_cast<int>(m_sounds.size()) - 1;
    ApplyParams(added, true);
    if (index != nullptr) *index = added;
    return S_OK;
}

// The callers test m_initialised first, so a manager without sound output stays quiet instead of
// logging a warning for every call.
bool CSoundManager::IsValidIndex(int i, const char16_t* warning) {
    if (i >= 0 && i < static_cast<int>(m_sounds.size())) return true;
    ReportError(REPORT_WARNING, __FILE__, __LINE__, warning);
    return false;
}

// Unlike IsValidIndex this logs nothing. Records are held by pointer, so the result stays valid
// while further sounds are added, until Release.
const SoundRecord* CSoundManager::GetRecord(int i) const {
    if (i < 0 || i >= static_cast<int>(m_sounds.size())) return nullptr;
    return m_sounds[static_cast<size_t>(i)].get();
}

// Writes the volume only and leaves rate and pan alone. Without force, copies that are playing
// keep the level they have.
void CSoundManager::SetBuffersVolume(SoundRecord& record, int32_t volume, bool force) {
    for (size_t k = 0; k < record.m_buffers.size(); ++k) {
        plat::SoundBuffer* buffer = record.m_buffers[k].get();
        if (buffer == nullptr || (!force && BufferPlays(*buffer))) continue;
        SetBufferVolume(*buffer, k > 0, volume);
    }
}

// Does not check the index, so callers must. Without force only silent buffers are written. A
// maximum of 0.8 at current volume 0.5 gives 0.4, which becomes -3500 * log10(2.5), or -1392 after
// truncation.
void CSoundManager::ApplyParams(int i, bool force) {
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    const int32_t volume = record.m_currentVolume <= 0
                               ? plat::SOUND_VOLUME_MIN
                               : LinearToDirectSoundVolume(record.m_maxVolume * record.m_currentVolume);
    const uint32_t frequency = FrequencyValue(record.m_frequency, record.m_format.samplesPerSec);
    const int32_t pan = PanValue(record.m_pan);
    for (size_t k = 0; k < record.m_buffers.size(); ++k) {
        plat::SoundBuffer* buffer = record.m_buffers[k].get();
        if (buffer == nullptr || (!force && BufferPlays(*buffer))) continue;
        SetBufferVolume(*buffer, k > 0, volume);
        buffer->SetFrequency(frequency);
        buffer->SetPan(pan);
    }
}

// S_OK means the buffer was lost and has been worked on; E_FAIL also covers a buffer that needed
// nothing. While Restore keeps reporting the buffer as lost, the call blocks and tries again every
// 10 ms.
HRESULT CSoundManager::RestoreBuffer(plat::SoundBuffer* buffer, int* restored) {
    if (!m_initialised) return S_FALSE;
    if (buffer == nullptr) return CO_E_NOTINITIALIZED;
    if (restored != nullptr) *restored = 0;
    uint32_t status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return E_FAIL;
    while ((hr = buffer->Restore()) == DSERR_BUFFERLOST) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (restored != nullptr) *restored = 1;
    return S_OK;
}

// Jumps straight back to the last volume asked for, with no fade in. Force is needed because the
// buffers concerned are still playing.
void CSoundManager::CancelStopFade(int i) {
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    record.m_currentVolume = record.m_targetVolume = record.m_userVolume;
    record.m_fading = 0;
    record.m_stopFading = false;
    ApplyParams(i, true);
}

void CSoundManager::Play(int i, uint32_t flags) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::Play - sound index out of bounds!")) return;
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    // Asking for a sound that is fading out after a stop wins over the stop: without this the
    // fade would silence the sound that was just started.
    if (record.m_stopFading) CancelStopFade(i);
    // With three buffers, calls use 0, 1, 2 and then 0 again, so a fourth overlapping call cuts
    // off the one started first.
    plat::SoundBuffer* buffer = record.m_buffers[static_cast<size_t>(record.m_nextBuffer)].get();
    if (buffer == nullptr) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"pDSB is null!\n");
        return;
    }
    if (BufferPlays(*buffer)) {
        // Stopping has to come before ApplyParams, which without force skips playing buffers: this
        // one then takes the current values while other sounding copies keep theirs. Without the
        // rewind the sound would go on from where it was cut.
        buffer->Stop();
        ApplyParams(i, false);
        buffer->SetCurrentPosition(0);
    }
    if (FAILED(buffer->Play(flags))) ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not play sound !!!\n");
    // The turn moves on even when the buffer refused to play, so the next call tries another one.
    record.m_nextBuffer = (record.m_nextBuffer + 1) % static_cast<int32_t>(record.m_buffers.size());
}

void CSoundManager::PlayMusic(int i) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::Play - sound index out of bounds!")) return;
    // One sounding copy is enough to count. Calling Play here would start the next buffer on top
    // of the one already heard.
    if (IsPlaying(i)) {
        if (m_sounds[static_cast<size_t>(i)]->m_stopFading) CancelStopFade(i);
        return;
    }
    Play(i, DSBPLAY_LOOPING);
}

bool CSoundManager::IsPlaying(int i) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::IsPlaying - sound index out of bounds!")) return false;
    for (const auto& buffer : m_sounds[static_cast<size_t>(i)]->m_buffers) {
        if (buffer != nullptr && BufferPlays(*buffer)) return true;
    }
    return false;
}

// A sound with no playing buffer is left as it is. A fading stop only sets the target; Update ends
// it later through a second, immediate Stop that rewinds whatever was asked here.
void CSoundManager::Stop(int i, bool fade, bool rewind) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::Stop - sound index out of bounds!")) return;
    if (!IsPlaying(i)) return;
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    // At volume zero there is no distance to fade, and Update ends a fade only when it moves the
    // volume, so such a sound is stopped at once.
    if (fade && record.m_currentVolume > 0) {
        record.m_targetVolume = 0;
        record.m_fading = 1;
        record.m_stopFading = true;
        return;
    }
    for (const auto& buffer : record.m_buffers) {
        record.m_currentVolume = record.m_targetVolume = record.m_userVolume;
        if (buffer == nullptr) continue;
        buffer->Stop();
        if (rewind) buffer->SetCurrentPosition(0);
    }
    record.m_stopFading = false;
}

void CSoundManager::SetVolume(int i, float volume, bool fade, bool force) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::SetVolume - sound index out of bounds!")) return;
    // The negated range test also turns away NaN, which would otherwise reach the fade arithmetic.
    if (!(volume >= 0 && volume <= 1)) return;
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    record.m_userVolume = volume;
    // A stop in progress keeps fading to silence; the new volume is what the sound gets back
    // once it has stopped.
    if (!record.m_stopFading) {
        record.m_targetVolume = volume;
        if (fade) {
            record.m_fading = 1;
        } else {
            record.m_currentVolume = volume;
            record.m_fading = 0;
        }
    }
    // With a fade the current volume has not moved yet, so this writes the old level and Update
    // does the rest.
    SetBuffersVolume(record, LinearToDirectSoundVolume(record.m_maxVolume * record.m_currentVolume), force);
}

// Only the buffer Play will take next gets the new rate now; the others get it the next time
// ApplyParams reaches them. Zero, negative and NaN factors are ignored.
void CSoundManager::SetFrequency(int i, float factor) {
    if (!m_initialised || !IsValidIndex(i, u"CSoundManager::SetFrequency - sound index out of bounds!")) return;
    if (!(factor > 0)) return;
    SoundRecord& record = *m_sounds[static_cast<size_t>(i)];
    record.m_frequency = factor;
    plat::SoundBuffer* next = record.m_buffers[static_cast<size_t>(record.m_nextBuffer)].get();
    if (next != nullptr) next->SetFrequency(FrequencyValue(factor, record.m_format.samplesPerSec));
}

// Records keep only the hash of their group, so the name is hashed once and compared as a number.
// Force is passed so that sounds already playing follow too.
void CSoundManager::SetGroupVolume(const char* group, float volume, bool fade) {
    if (!m_initialised || group == nullptr) return;
    const int32_t hash = HashId(group, static_cast<int>(std::strlen(group)));
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        if (m_sounds[i]->m_groupHash == hash) SetVolume(static_cast<int>(i), volume, fade, true);
    }
}

void CSoundManager::StopGroup(const char* group, bool fade, bool rewind) {
    if (!m_initialised || group == nullptr) return;
    const int32_t hash = HashId(group, static_cast<int>(std::strlen(group)));
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        if (m_sounds[i]->m_groupHash == hash) Stop(static_cast<int>(i), fade, rewind);
    }
}

// Makes at most one fade step per call. After a long frame, say 0.35 with the timer at 0, the
// timer goes to -0.35 and back up to -0.25, so the following frames each make a step until it is
// positive again.
void CSoundManager::Update(float dt) {
    if (!m_initialised) return;
    m_fadeTimer -= dt;
    if (m_fadeTimer > 0) return;
    m_fadeTimer += kFadePeriod;
    for (size_t k = 0; k < m_sounds.size(); ++k) {
        SoundRecord& record = *m_sounds[k];
        if (!record.m_fading) continue;
        const int i = static_cast<int>(k);
        if (record.m_targetVolume > record.m_currentVolume) {
            record.m_currentVolume += kFadeStep;
            // A step may overshoot: 0.98 + 0.05 gives 1.03, which is set to the target of 1 and
            // ends the fade.
            if (record.m_currentVolume >= record.m_targetVolume) {
                record.m_currentVolume = record.m_targetVolume;
                record.m_fading = 0;
            }
        } else if (record.m_targetVolume < record.m_currentVolume) {
            record.m_currentVolume -= kFadeStep;
            if (record.m_currentVolume <= record.m_targetVolume) {
                record.m_currentVolume = record.m_targetVolume;
                record.m_fading = 0;
                // Reached by a fading Stop and also by SetVolume fading to 0. In the second case
                // the user volume is 0 as well, so the sound stays at silence.
                if (record.m_targetVolume <= 0) {
                    Stop(i, false, true);
                    // A one-shot may have ended during the fade, and then Stop does nothing:
                    // the volume must come back all the same, or the sound stays silent.
                    record.m_currentVolume = record.m_targetVolume = record.m_userVolume;
                    record.m_stopFading = false;
                }
            }
        }
        // Force is needed for playing buffers to follow the fade. After a finished stop this
        // writes the restored volume, ready for the next Play.
        ApplyParams(i, true);
    }
}

// Can be called repeatedly, since a second call finds an empty list and no device. Init and
// AddSound must run again before anything plays.
void CSoundManager::Release() {
    for (auto& record : m_sounds) {
        for (auto& buffer : record->m_buffers) {
            if (buffer != nullptr) buffer->Stop();
            buffer.reset();
        }
    }
    m_sounds.clear();
    m_pDS.reset();
    m_initialised = false;
}
