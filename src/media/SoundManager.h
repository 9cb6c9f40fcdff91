// The sound manager: every sound of the game in buffers that share its data (decoded, or for a
// long one its compressed bytes), played by index, grouped for the volume sliders, with volume
// fades stepped by the frame loop.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/Result.h"
#include "platform/Sound.h"

struct SoundRecord {
    float m_frequency = 0.0f;        // factor on the file's sample rate
    float m_pan = 0.0f;              // -1 .. 1
    float m_currentVolume = 1.0f;    // what the buffers have
    float m_targetVolume = 1.0f;     // where a fade goes
    int32_t m_fading = 0;
    int32_t m_nextBuffer = 0;        // round robin of Play
    int32_t m_bufferCount = 1;
    std::vector<std::unique_ptr<plat::SoundBuffer>> m_buffers;   // [0] owns the data, the rest share it
    plat::WaveFormat m_format{};
    float m_maxVolume = 1.0f;
    float m_userVolume = 1.0f;       // the last volume asked for
    int32_t m_idHash = 0;
    int32_t m_groupHash = 0;
    // Set while a fade started by Stop runs: volume changes then only move the user volume, so
    // a slider touched during the fade does not leave the sound playing.
    bool m_stopFading = false;
};

// Linear volume 0 .. 1 to hundredths of a decibel: -3500 x log10(1 / v), truncated toward zero.
int32_t LinearToDirectSoundVolume(double v);

class CSoundManager {
public:
    CSoundManager() = default;
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Start-up with the output format (2, 44100, 16). A failure leaves the manager silent.
    HRESULT Init(int channels, int frequency, int bits);
    HRESULT AddSound(const char16_t* path, int idHash, int groupHash, int buffers, float maxVolume,
                     float pan, float frequency, int* index);
    // The sound list (Data\Sounds\sounds.xml) with the packed library; see SoundList.cpp.
    HRESULT LoadSoundsXML(const char16_t* path);

    void Play(int i, uint32_t flags);
    bool IsPlaying(int i);
    void Stop(int i, bool fade, bool rewind);
    void SetVolume(int i, float volume, bool fade, bool force);
    void SetFrequency(int i, float factor);
    void SetGroupVolume(const char* group, float volume, bool fade);
    void StopGroup(const char* group, bool fade, bool rewind);
    // Starts a music track looping unless it already plays; a track that is fading out after
    // a stop is taken back to its volume instead, so asking for the same track again keeps it.
    void PlayMusic(int i);
    void Update(float dt);
    void Release();

    // For tests and tools: the state as the manager sees it.
    bool IsInitialised() const { return m_initialised; }
    int GetSoundCount() const { return static_cast<int>(m_sounds.size()); }
    const SoundRecord* GetRecord(int i) const;
    plat::SoundDevice* GetDevice() const { return m_pDS.get(); }

private:
    void ApplyParams(int i, bool force);
    HRESULT RestoreBuffer(plat::SoundBuffer* buffer, int* restored);
    bool IsValidIndex(int i, const char16_t* warning);
    void CancelStopFade(int i);
    void SetBuffersVolume(SoundRecord& record, int32_t volume, bool force);

    std::unique_ptr<plat::SoundDevice> m_pDS;
    bool m_initialised = false;
    std::vector<std::unique_ptr<SoundRecord>> m_sounds;
    float m_fadeTimer = 0.0f;
};

extern CSoundManager g_pSoundManager;   // an object, despite the prefix
