// The layer manager: open layers, controls, tooltip and hint box.
// Placeholder: only what the shell calls so far exists, and none of it does anything yet.
#pragma once
#include <cstdint>
#include <vector>
#include "media/SpriteCollection.h"
#include "base/Geometry.h"
#include "platform/GfxDevice.h"
#include "platform/Result.h"

class CStringsManager;
class CTexturedFontsManager;

// One open interface layer.
class CLayer {
public:
    // Sets a parameter of the named control; 0 when no control has that identifier.
    int SetControlParam(const char* id, int param, int value, int extra) {
        (void)id; (void)param; (void)value; (void)extra;
        return 0;
    }
};

class CControlsManager {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void Release() {}
    // The first open layer with that identifier, or null.
    CLayer* FindLayer(const char* id) { (void)id; return nullptr; }

    void Init(CStringsManager* strings, CTexturedFontsManager* fonts) { (void)strings; (void)fonts; }
    HRESULT LoadInterfacesXML(const char16_t* path) { (void)path; return S_OK; }
    // The index of the new top layer in m_openLayers; -1 when it is already open or unknown.
    int ShowLayer(const char* id, float alpha, int dx, int dy) {
        (void)id; (void)alpha; (void)dx; (void)dy;
        return -1;
    }
    void CloseAllLayers(bool now) { (void)now; }
    void ShowTooltip(int stringIdx, bool quick) { (void)stringIdx; (void)quick; }
    void HideTooltip(bool reset) { (void)reset; }
    void CancelHint(bool now) { (void)now; }
    // Opens the hint box with a string, an optional box and an optional arrow (start x, start y,
    // end x, end y); false when a hint is already active.
    bool ShowHint(int stringIdx, const CRectXYWH* box, const float* arrow, bool clickInBox, float delay) {
        (void)stringIdx; (void)box; (void)arrow; (void)clickInBox; (void)delay;
        return false;
    }
    void OnFrameMove(float dt, float time) { (void)dt; (void)time; }
    void OnFrameRender() {}
    void OnChar(char16_t c) { (void)c; }
    void OnKeyDown(uint32_t key) { (void)key; }

    std::vector<CLayer*> m_openLayers;   // bottom to top; not owned here yet
    SpriteCollection m_sprites;          // the interface collection (the custom cursor is in it)
    bool m_inputCaptured = false;        // a blocking layer or a hint waiting for a click
    int m_hintState = 0;                 // 0 while no hint box is shown
};

extern CControlsManager g_controlsManager;

// A window of animation `anim` at (x, y, w, h): top, a middle stretched to the height, bottom.
inline void DrawFrame3V(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour) {
    (void)coll; (void)anim; (void)x; (void)y; (void)w; (void)h; (void)colour;
}
// A nine-piece box of animation `anim` around (x, y, w, h): corners, edges tiled, centre tiled.
inline void DrawFrame9(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour) {
    (void)coll; (void)anim; (void)x; (void)y; (void)w; (void)h; (void)colour;
}
