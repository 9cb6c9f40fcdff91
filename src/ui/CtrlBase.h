// The base of every interface control, the services controls share (the interface sprites and
// fonts, the event report, the click sound, the layer colour) and the box-drawing helpers that
// other screens use too.
#pragma once
#include "base/TickTable.h"
#include <cstdint>
#include "base/content/SoundIds.h"
#include "media/SpriteInstance.h"
#include "base/Geometry.h"

class CLayer;
class SpriteCollection;
class CTexturedFontsManager;
class TexturedFont;

enum : uint8_t {
    CT_WINDOW = 0,
    CT_FRAME = 1,
    CT_BUTTON = 2,
    CT_LABEL = 3,
    CT_CHECKBOX = 4,
    CT_SLIDER = 5,
    CT_INPUTBOX = 7,
    CT_LISTBOX = 12,
    CT_SCORESLIST = 14,
    CT_CINEMATICDIALOG = 15,
};

constexpr uint16_t CS_HOVER = 0x1;
constexpr uint16_t CS_PRESSED = 0x2;

extern SpriteCollection* g_pUISprites;      // the interface collection of the layer manager
extern CTexturedFontsManager* g_pUIFonts;   // the fonts the controls draw with

// Where controls send their reports and clicks; the shell's handler and the sound manager
// unless a test listens instead.
extern int (*g_guiEventReport)(int layerId, int controlId, int event, int value, int extra);
extern void (*g_uiPlaySound)(int sound);

class CCtrlBase {
public:
    CCtrlBase() = default;
    virtual ~CCtrlBase() = default;
    CCtrlBase(const CCtrlBase&) = default;
    CCtrlBase& operator=(const CCtrlBase&) = default;

    virtual void Update(float dt, float time) = 0;
    virtual void Render() = 0;
    virtual void Layout() = 0;
    // 1 when the parameter was handled, else 0.
    virtual int SetParam(int param, int value, int extra);

    CLayer* m_owner = nullptr;
    int32_t m_id = 0;
    uint8_t m_type = 0;
    uint16_t m_state = 0;
    CRectXYWH m_rect;
    int32_t m_animID = -1;
    int32_t m_fontID = -1;
    int32_t m_stringID = -1;
    bool m_disabled = false;
    SpriteInstance m_sprite;

protected:
    // White at the owning layer's opacity.
    uint32_t LayerColour() const;
    float LayerAlpha() const;
    bool LayerClosing() const;
    const CPointXY& Mouse() const;
    // Box of frame n of the control's animation (all 0 when it has none).
    CRectXYWH Box(int frame) const;
    void DrawAt(int frame, int x, int y, uint32_t colour);
    void DrawTiledAt(int frame, int x, int y, int w, int h, uint32_t colour);
    // The control's font, or null when m_fontID names none (no text is drawn then).
    TexturedFont* Font() const;
    void Report(int event, int value, int extra) const;
    // CS_HOVER follows the mouse over hit; a press edge over it plays the click and sets
    // CS_PRESSED.
    void TrackHoverAndPress(const CRectXYWH& hit);
    // Whether i names an entry of the strings table the controls draw from.
    static bool StringExists(int i);
};

// A copy of a control of a known type, owned by the caller; null for a code without a class.
CCtrlBase* CloneControl(const CCtrlBase& control);
// A new control of that type code with its defaults; null for a code without a class.
CCtrlBase* CreateControl(uint8_t type);

void DrawFrame9(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour);
void DrawFrame3V(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour);
void ClampFloat(float* v, float lo, float hi);
// (trunc(alpha x 255) << 24) | rgb.
uint32_t AlphaColour(float alpha, uint32_t rgb);
