// The layer manager: the layer definitions of the interfaces file, the stack of open layers
// with their fades, the tooltip, the hint box and the typing into name boxes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "base/content/AnimIds.h"
#include "media/SpriteCollection.h"
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "base/Geometry.h"
#include "ui/CtrlBase.h"

class CStringsManager;
class CTexturedFontsManager;

constexpr int32_t LAYER_CLOSING = 0x40;
constexpr int32_t LAYER_CLOSE_NOW = 0x80;

enum : int32_t { TOOLTIP_HIDING = -1, TOOLTIP_IDLE = 0, TOOLTIP_SHOWING = 1 };
enum : int32_t { HINT_HIDDEN = 0, HINT_FADING_IN = 1, HINT_SHOWN = 2, HINT_FADING_OUT = -1 };

// One panel: a definition read from the interfaces file, or an open copy of one.
class CLayer {
public:
    CLayer() = default;
    ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Makes this layer a fresh copy of the definition: its settings and a copy of each control.
    void CloneFrom(const CLayer& definition);
    // Deletes every control.
    void Clear();
    CCtrlBase* FindControl(const char* id) const;
    CCtrlBase* FindControlById(int32_t idHash) const;
    // The control's SetParam result; 0 when no control has that identifier.
    int SetControlParam(const char* id, int param, int value, int extra);

    int32_t m_originX = 0;
    int32_t m_originY = 0;
    float m_alpha = 1.0f;
    CPointXY m_mouse;
    int32_t m_id = 0;
    bool m_isDarkening = true;
    bool m_isAnimated = true;
    bool m_isBlocking = false;
    bool m_hasInputbox = false;
    int32_t m_flags = 0;
    std::vector<std::unique_ptr<CCtrlBase>> m_controls;
};

class CControlsManager {
public:
    CControlsManager();
    ~CControlsManager();
    CControlsManager(const CControlsManager&) = delete;
    CControlsManager& operator=(const CControlsManager&) = delete;

    void Init(CStringsManager* strings, CTexturedFontsManager* fonts);
    HRESULT LoadInterfacesXML(const char16_t* path);
    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    void Release();

    void OnFrameMove(float dt, float time);
    void OnFrameRender();

    // The index of the new top layer in m_openLayers, or -1 when no definition has that id.
    int OpenLayer(const char* id, float alpha, int dx, int dy);
    // -1 when a layer with that id is open already, else OpenLayer.
    int ShowLayer(const char* id, float alpha, int dx, int dy);
    void CloseLayer(int idHash, bool now);
    void CloseAllLayers(bool now);
    CLayer* FindLayer(const char* id);
    CLayer* FindLayerById(int idHash);

    void ShowTooltip(int stringIdx, bool quick);
    void HideTooltip(bool reset);
    bool ShowHint(int stringIdx, const CRectXYWH* box, const float* arrow, bool clickInBox, float delay);
    void CancelHint(bool now);

    void OnChar(char16_t ch);
    void OnKeyDown(uint32_t virtualKey);

    CStringsManager* m_pStrings = nullptr;
    CTexturedFontsManager* m_pFonts = nullptr;
    bool m_loaded = false;
    std::vector<std::unique_ptr<CLayer>> m_definitions;
    float m_time = 0.0f;

    int32_t m_tooltipString = -1;
    float m_tooltipAlpha = 0.0f;
    int32_t m_tooltipState = TOOLTIP_IDLE;
    float m_tooltipDelay = 1.0f;
    CRectXYWH m_tooltipRect;

    int32_t m_hintString = -1;
    float m_hintDelay = 0.0f;
    float m_hintAlpha = 0.0f;
    int32_t m_hintState = HINT_HIDDEN;
    std::array<float, 4> m_hintArrow{};
    CRectXYWH m_hintBox;
    bool m_hintClickInBox = false;

    // Bottom to top. Owned: a layer is deleted when it has faded out, or by Release.
    std::vector<CLayer*> m_openLayers;
    plat::Device* m_pDevice = nullptr;
    SpriteCollection m_sprites;
    bool m_inputCaptured = false;
    CLayer* m_topLayer = nullptr;

private:
    void PlaceTooltip();
    void UpdateHint(float dt);
    void UpdateTooltip(float dt);
    void RenderTooltip();
    void RenderHint();
    void RestartTooltipDelay();
    // Text height of string i with font 0 wrapped at w; 0 without the font.
    int MeasureHeight(int stringIdx, int w) const;
    // The top layer when it takes keys: open, not closing, holding input boxes.
    CLayer* KeyLayer() const;
    void RecomputeTop();
    void DeleteOpenLayers();
    HRESULT CheckDevice(HRESULT hr) const;
};

extern CControlsManager g_controlsManager;
