// The match-three board.
// Placeholder: only what the shell calls exists so far, and none of it does anything yet.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

enum : int { PHASE_APPEAR = 0, PHASE_PLAY = 1, PHASE_WON = 2, PHASE_RESULTS = 3 };

class CPlayground {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void UnloadLevel() {}

    HRESULT LoadSprites(const char16_t* tilesPath, const char16_t* interfacePath) {
        (void)tilesPath; (void)interfacePath;
        return S_OK;
    }
    HRESULT LoadLevel(int mode, int ordinal) { (void)mode; (void)ordinal; return S_OK; }
    void FrameMove(float dt, float time) { (void)dt; (void)time; }
    void Render() {}
    void ClearSelection(bool quiet) { (void)quiet; }

    // The effect list, which the credits use for their texts while no level is loaded.
    int AddFloatingText(int type, float x, float y, int stringIndex, int fontIndex, float scale, float hold,
                        uint32_t colour) {
        (void)type; (void)x; (void)y; (void)stringIndex; (void)fontIndex; (void)scale; (void)hold; (void)colour;
        return 0;
    }
    void UpdateEffects(float dt, float time) { (void)dt; (void)time; }
    void DrawEffects(float time, int mask) { (void)time; (void)mask; }
    void FreeEffects() {}

    int m_phase = PHASE_APPEAR;
    float m_levelScore = 0; // running score of the level in play
    int m_mode = 0;         // MODE_SWAP 0 or MODE_CHAIN 1
    int m_stars = 0;        // stars won in the level
};

extern CPlayground g_playground;
