// The control base, the box-drawing helpers and the services every control shares.
#include "ui/CtrlBase.h"

#include <cmath>

#include "media/SoundManager.h"
#include "media/SpriteCollection.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "base/GuiEventSink.h"
#include "base/InputState.h"
#include "base/TickTable.h"
#include "ui/CinematicDialog.h"
#include "ui/ControlsManager.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

// Gives the controls their shared services and builds them from type codes. A control takes its
// opacity, closing flag and mouse position from its layer through m_owner, with a fallback for
// each when it has no layer. It draws by loading animation, frame, place and colour into its
// single m_sprite, so each draw overwrites the last one's settings. The sprite and font pointers
// start null, and Box and Font test them before use. Reports and clicks go out through replaceable
// function pointers.
SpriteCollection* g_pUISprites = nullptr;
CTexturedFontsManager* g_pUIFonts = nullptr;

namespace {
void PlayThroughManager(int sound) { g_pSoundManager.Play(sound, 0); }
} // namespace

int (*g_guiEventReport)(int, int, int, int, int) = &OnGUIEvent;
// Report tests g_guiEventReport before calling it, but TrackHoverAndPress calls this pointer
// untested, so a replacement must be a real function.
void (*g_uiPlaySound)(int) = &PlayThroughManager;

int CCtrlBase::SetParam(int param, int value, int extra) {
    (void)extra;
    switch (param) {
    case 0: m_stringID = value; return 1;
    case 1: m_animID = value; return 1;
    case 2: m_fontID = value; return 1;
    case 3: m_disabled = value != 0; return 1;
    default: return 0;
    }
}

float CCtrlBase::LayerAlpha() const { return m_owner ? m_owner->m_alpha : 1.0f; }

uint32_t CCtrlBase::LayerColour() const { return AlphaColour(LayerAlpha(), 0xFFFFFF); }

bool CCtrlBase::LayerClosing() const { return m_owner && (m_owner->m_flags & LAYER_CLOSING); }

// Returns a reference, so the fallback has to be static. It lies so far off the screen that a
// control without a layer does not count as hovered.
const CPointXY& CCtrlBase::Mouse() const {
    static const CPointXY nowhere{-100000, -100000};
    return m_owner ? m_owner->m_mouse : nowhere;
}

CRectXYWH CCtrlBase::Box(int frame) const {
    if (!g_pUISprites) return CRectXYWH{};
    return g_pUISprites->GetFrameRect(m_animID, frame);
}

void CCtrlBase::DrawAt(int frame, int x, int y, uint32_t colour) {
    m_sprite.SetInt(m_animID, x, y, frame, colour);
    m_sprite.Draw(g_pUISprites);
}

void CCtrlBase::DrawTiledAt(int frame, int x, int y, int w, int h, uint32_t colour) {
    m_sprite.SetInt(m_animID, x, y, frame, colour);
    m_sprite.DrawTiled(g_pUISprites, w, h);
}

TexturedFont* CCtrlBase::Font() const { return g_pUIFonts ? g_pUIFonts->GetFontByIdx(m_fontID) : nullptr; }

// A control without a layer reports layer id 0.
void CCtrlBase::Report(int event, int value, int extra) const {
    if (g_guiEventReport) g_guiEventReport(m_owner ? m_owner->m_id : 0, m_id, event, value, extra);
}

// Hover is recomputed on each call, but CS_PRESSED is only ever set here. It survives the mouse
// leaving the box, so whoever acts on the press has to clear it.
void CCtrlBase::TrackHoverAndPress(const CRectXYWH& hit) {
    if (PointInRectXYWH(Mouse(), hit)) {
        m_state |= CS_HOVER;
        if (g_leftButton == BUTTON_PRESSED) {
            g_uiPlaySound(SND_CLICK);
            m_state |= CS_PRESSED;
        }
    } else {
        m_state &= static_cast<uint16_t>(~CS_HOVER);
    }
}

bool CCtrlBase::StringExists(int i) {
    return g_pStringsManager && i >= 0 && i < static_cast<int>(g_pStringsManager->m_entries.size());
}

namespace {
// The cast is unchecked: m_type must match the real class. Copying as T keeps the derived fields
// that a copy of the base would lose. The base part is copied member by member, m_owner included,
// so a clone for another layer needs its owner set again.
template <class T> CCtrlBase* CopyAs(const CCtrlBase& control) {
    return new T(static_cast<const T&>(control));
}
} // namespace

CCtrlBase* CloneControl(const CCtrlBase& control) {
    // A new control class needs a case here and in CreateControl. The codes have gaps, such as 6
    // and 13, and those give null.
    switch (control.m_type) {
    case CT_WINDOW: return CopyAs<CCtrlWindow>(control);
    case CT_FRAME: return CopyAs<CCtrlFrame>(control);
    case CT_BUTTON: return CopyAs<CCtrlButton>(control);
    case CT_LABEL: return CopyAs<CCtrlLabel>(control);
    case CT_CHECKBOX: return CopyAs<CCtrlCheckbox>(control);
    case CT_SLIDER: return CopyAs<CCtrlSlider>(control);
    case CT_INPUTBOX: return CopyAs<CCtrlInputbox>(control);
    case CT_LISTBOX: return CopyAs<CCtrlListbox>(control);
    case CT_SCORESLIST: return CopyAs<CCtrlScoresList>(control);
    case CT_CINEMATICDIALOG: return CopyAs<CCtrlCinematicDialog>(control);
    default: return nullptr;
    }
}

CCtrlBase* CreateControl(uint8_t type) {
    switch (type) {
    case CT_WINDOW: return new CCtrlWindow;
    case CT_FRAME: return new CCtrlFrame;
    case CT_BUTTON: return new CCtrlButton;
    case CT_LABEL: return new CCtrlLabel;
    case CT_CHECKBOX: return new CCtrlCheckbox;
    case CT_SLIDER: return new CCtrlSlider;
    case CT_INPUTBOX: return new CCtrlInputbox;
    case CT_LISTBOX: return new CCtrlListbox;
    case CT_SCORESLIST: return new CCtrlScoresList;
    case CT_CINEMATICDIALOG: return new CCtrlCinematicDialog;
    default: return nullptr;
    }
}

// Frames 0 to 8 run row by row from the top left. The corners sit on the corners of the box: for x
// 100, y 50, w 300, h 40 they go to (100,50), (400,50), (100,90) and (400,90). Edges pass -1 for
// the direction across them.
void DrawFrame9(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour) {
    SpriteInstance s;
    auto at = [&](int frame, int px, int py) {
        s.SetInt(anim, px, py, frame, colour);
        s.Draw(coll);
    };
    auto tiled = [&](int frame, int px, int py, int tw, int th) {
        s.SetInt(anim, px, py, frame, colour);
        s.DrawTiled(coll, tw, th);
    };
    at(0, x, y);
    tiled(1, x, y, w, -1);
    tiled(3, x, y, -1, h);
    tiled(4, x, y, w, h);
    at(2, x + w, y);
    tiled(5, x + w, y, -1, h);
    at(6, x, y + h);
    tiled(7, x, y + h, w, -1);
    at(8, x + w, y + h);
}

void DrawFrame3V(SpriteCollection* coll, int anim, int x, int y, int w, int h, uint32_t colour) {
    (void)w;
    if (!coll) return;
    const CRectXYWH b0 = coll->GetFrameRect(anim, 0);
    const CRectXYWH b3 = coll->GetFrameRect(anim, 3);
    SpriteInstance s;
    s.SetInt(anim, x, y, 4, colour);
    s.DrawTiled(coll, b0.w, h);
    // The sides fill what the two caps leave: with h 200 and caps 20 and 30 high, 150. The caps
    // are drawn last, over the background.
    const int side = h - b0.h - b3.h;
    s.SetInt(anim, x + b0.x, y + b0.y + b0.h, 1, colour);
    s.DrawTiled(coll, -1, side);
    s.SetInt(anim, x + b0.x + b0.w, y + b0.y + b0.h, 1, colour);
    s.DrawTiled(coll, -1, side);
    s.SetInt(anim, x, y, 0, colour);
    s.Draw(coll);
    s.SetInt(anim, x, y + h, 3, colour);
    s.Draw(coll);
}

void ClampFloat(float* v, float lo, float hi) {
    if (lo > *v) *v = lo;
    else if (hi < *v) *v = hi;
}

uint32_t AlphaColour(float alpha, uint32_t rgb) {
    float a = alpha * 255.0f;
    // Written as a negated test so that NaN becomes 0 as well; converting a NaN or an out-of-range
    // float to an integer is undefined. An alpha of 0.5 gives 127, so white becomes 0x7FFFFFFF.
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 255.0f) a = 255.0f;
    return (static_cast<uint32_t>(a) << 24) | (rgb & 0xFFFFFF);
}

