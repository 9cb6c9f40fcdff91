// The book shown between levels.
// Placeholder: only what the shell calls exists so far, and none of it does anything yet.
#pragma once
#include "platform/GfxDevice.h"
#include "platform/Result.h"

enum : int { IL_FROM_CAPTURE = 4 };

class CInterlevel {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void Clear() {}

    HRESULT Load(const char16_t* path) { (void)path; return S_OK; }
    void FrameMove(float dt, float time, bool paused) { (void)dt; (void)time; (void)paused; }
    void Render() {}

    int m_mode = 0;
    int m_step = 0;
    float m_stepTimer = 0.0f;
};

extern CInterlevel g_interlevel;
