// The layer stack: opening copies of the definitions, fading and zooming them, updating the
// top one, drawing them all, deleting the faded ones; and the keys for the name boxes.
#include "ui/ControlsManager.h"

#include <cstring>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/GfxMath.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/Ease.h"
#include "base/ErrorLog.h"
#include "base/GuiEventSink.h"
#include "base/HashId.h"
#include "base/InputState.h"
#include "base/Profiles.h"
#include "base/WideText.h"
#include "ui/SimpleControls.h"

namespace {
// Keeps layer definitions apart from the open layers cloned from them, and runs the open ones as a
// stack whose last entry is the top. Each frame OnFrameMove fades the layers, updates the controls
// of the top one and deletes those that finished closing; OnFrameRender then draws from bottom to
// top. Closing only sets flags, so a layer pointer survives until that deletion step or until the
// manager is released. Init has to come before drawing, because it publishes the fonts and sprites
// that controls reach through globals.
constexpr int kIdChars = 259;

// A null id hashes like an empty name. Ids are read up to kIdChars characters, so longer ones that
// agree that far give the same hash.
int32_t HashName(const char* id) {
    if (!id) return HashId("", 0);
    return HashId(id, static_cast<int>(strnlen(id, kIdChars)));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CLayer

CLayer::~CLayer() { Clear(); }

void CLayer::Clear() { m_controls.clear(); }

// Opacity and mouse position are not taken from the definition; OpenLayer sets them on the copy.
void CLayer::CloneFrom(const CLayer& definition) {
    Clear();
    m_originX = definition.m_originX;
    m_originY = definition.m_originY;
    m_id = definition.m_id;
    m_isBlocking = definition.m_isBlocking;
    m_hasInputbox = definition.m_hasInputbox;
    m_isDarkening = definition.m_isDarkening;
    m_isAnimated = definition.m_isAnimated;
    m_flags = 0;
    for (const auto& control : definition.m_controls) {
        if (!control) continue;
        std::unique_ptr<CCtrlBase> copy(CloneControl(*control));
        if (!copy) continue;
        // The owner is set before Layout, so a control is already attached to its new layer when
        // it arranges itself.
        copy->m_owner = this;
        copy->Layout();
        m_controls.push_back(std::move(copy));
    }
}

CCtrlBase* CLayer::FindControlById(int32_t idHash) const {
    for (const auto& control : m_controls)
        if (control && control->m_id == idHash) return control.get();
    return nullptr;
}

CCtrlBase* CLayer::FindControl(const char* id) const { return FindControlById(HashName(id)); }

// A missing control gives 0, which a caller cannot tell from a SetParam that returned 0.
int CLayer::SetControlParam(const char* id, int param, int value, int extra) {
    CCtrlBase* control = FindControl(id);
    return control ? control->SetParam(param, value, extra) : 0;
}

// ---------------------------------------------------------------------------------------------
// CControlsManager: set-up and devices

CControlsManager::CControlsManager() = default;

CControlsManager::~CControlsManager() {
    Release();
    // Release returns early when nothing was loaded, so open layers are deleted here as well; on
    // an emptied list this does nothing.
    DeleteOpenLayers();
}

// The list holds owning raw pointers. The top pointer refers to one of them and must be cleared
// with them.
void CControlsManager::DeleteOpenLayers() {
    for (CLayer* layer : m_openLayers) delete layer;
    m_openLayers.clear();
    m_topLayer = nullptr;
}

void CControlsManager::Init(CStringsManager* strings, CTexturedFontsManager* fonts) {
    m_pStrings = strings;
    m_pFonts = fonts;
    g_pUIFonts = fonts;
    g_pUISprites = &m_sprites;
}

// Hands the result back unchanged after reporting a failure, so the device events can return it
// directly.
HRESULT CControlsManager::CheckDevice(HRESULT hr) const {
    if (FAILED(hr))
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
    return hr;
}

HRESULT CControlsManager::OnCreateDevice(plat::Device* device) {
    m_pDevice = device;
    return CheckDevice(m_sprites.OnCreateDevice(device));
}

HRESULT CControlsManager::OnResetDevice(plat::Device* device) {
    m_pDevice = device;
    return CheckDevice(m_sprites.OnResetDevice(device));
}

HRESULT CControlsManager::OnLostDevice() {
    // While this is null, OnFrameRender skips the world transforms.
    m_pDevice = nullptr;
    return CheckDevice(m_sprites.OnLostDevice());
}

HRESULT CControlsManager::OnDestroyDevice() {
    m_pDevice = nullptr;
    return CheckDevice(m_sprites.OnDestroyDevice());
}

// Does nothing unless m_loaded is set, so a second call is harmless.
void CControlsManager::Release() {
    if (!m_loaded) return;
    m_definitions.clear();
    DeleteOpenLayers();
    m_sprites.Release();
    m_topLayer = nullptr;
    m_pStrings = nullptr;
    m_pFonts = nullptr;
    m_inputCaptured = false;
    m_loaded = false;
}

// ---------------------------------------------------------------------------------------------
// Layers

int CControlsManager::OpenLayer(const char* id, float alpha, int dx, int dy) {
    const int32_t hash = HashName(id);
    const CLayer* definition = nullptr;
    for (const auto& d : m_definitions)
        if (d && d->m_id == hash) {
            definition = d.get();
            break;
        }
    if (!definition) {
        const std::u16string wide = FromUtf8(id ? std::string_view(id, strnlen(id, 260)) : std::string_view());
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Layer definition not found! %s", wide.c_str());
        return -1;
    }
    auto layer = std::make_unique<CLayer>();
    layer->CloneFrom(*definition);
    layer->m_alpha = alpha;
    // The offset is added to the definition's origin: an origin of 512 with dx = -20 opens at 492.
    layer->m_originX += dx;
    layer->m_originY += dy;
    layer->m_flags = 0;
    // The copy must know where the mouse is before anything of it is drawn or updated.
    layer->m_mouse.Set(g_mouseX - layer->m_originX, g_mouseY - layer->m_originY);
    m_topLayer = layer.get();
    m_openLayers.push_back(layer.release());
    RestartTooltipDelay();
    m_tooltipState = TOOLTIP_HIDING;
    // The result is an index into the stack, valid only until a layer below it is deleted.
    return static_cast<int>(m_openLayers.size()) - 1;
}

// A layer still fading out counts as open, so showing it again is refused until it has been
// deleted. OpenLayer has no such check and can stack two copies of one id.
int CControlsManager::ShowLayer(const char* id, float alpha, int dx, int dy) {
    if (FindLayer(id)) return -1;
    return OpenLayer(id, alpha, dx, dy);
}

// Flags every open copy with this id. Even with now set, the deletion waits for OnFrameMove.
void CControlsManager::CloseLayer(int idHash, bool now) {
    for (CLayer* layer : m_openLayers)
        if (layer->m_id == idHash) layer->m_flags |= LAYER_CLOSING | (now ? LAYER_CLOSE_NOW : 0);
}

void CControlsManager::CloseAllLayers(bool now) {
    for (CLayer* layer : m_openLayers) layer->m_flags |= LAYER_CLOSING | (now ? LAYER_CLOSE_NOW : 0);
}

// With several copies of one id open, the lowest in the stack is returned.
CLayer* CControlsManager::FindLayerById(int idHash) {
    for (CLayer* layer : m_openLayers)
        if (layer->m_id == idHash) return layer;
    return nullptr;
}

CLayer* CControlsManager::FindLayer(const char* id) { return FindLayerById(HashName(id)); }

void CControlsManager::RecomputeTop() { m_topLayer = m_openLayers.empty() ? nullptr : m_openLayers.back(); }

// ---------------------------------------------------------------------------------------------
// Per frame

void CControlsManager::OnFrameMove(float dt, float time) {
    (void)time;
    m_time += dt;
    UpdateHint(dt);
    UpdateTooltip(dt);
    // The tooltip is placed again while the mouse is within 15 units of its box: x = 100 and w =
    // 50 are tested as 85 to 165.
    if (m_tooltipState != TOOLTIP_IDLE && m_tooltipString >= 0 &&
        MouseInRect(m_tooltipRect.x - 15, m_tooltipRect.y - 15, m_tooltipRect.w + 30, m_tooltipRect.h + 30))
        PlaceTooltip();
    // Worked out afresh each frame: a shown hint that takes clicks captures the input, and so does
    // any blocking layer below, even one that is closing.
    m_inputCaptured = m_hintState == HINT_SHOWN && m_hintClickInBox;
    if (m_openLayers.empty()) {
        m_topLayer = nullptr;
        return;
    }
    for (CLayer* layer : m_openLayers) {
        layer->m_mouse.Set(g_mouseX - layer->m_originX, g_mouseY - layer->m_originY);
        if (!(layer->m_flags & LAYER_CLOSING)) {
            // A fade from 0 to 1 takes a sixth of a second; dt = 0.05 adds 0.3.
            if (layer->m_alpha < 1.0f) layer->m_alpha = std::min(1.0f, layer->m_alpha + 6.0f * dt);
        } else {
            if (layer->m_alpha > 0.0f) layer->m_alpha = std::max(0.0f, layer->m_alpha - 6.0f * dt);
            // Zero opacity lets the deletion loop below remove the layer in this same frame. A
            // layer closed by a control's report has already passed this point and goes next
            // frame.
            if (layer->m_flags & LAYER_CLOSE_NOW) layer->m_alpha = 0.0f;
        }
        if (layer->m_isBlocking) m_inputCaptured = true;
    }
    RecomputeTop();
    // The handler may open and close layers while a control reports: the layer and its control
    // count are taken once, so a layer opened by a click is not updated (or clicked) until the
    // next frame. Layers are deleted only below, so the pointer stays valid.
    CLayer* top = m_topLayer;
    // While the top layer fades out, no layer's controls are updated; the one beneath takes over
    // once the top is deleted.
    if (!(top->m_flags & LAYER_CLOSING)) {
        const size_t count = top->m_controls.size();
        for (size_t i = 0; i < count && i < top->m_controls.size(); ++i) {
            // A control that reported a close is not updated further this frame.
            if (top->m_flags & LAYER_CLOSING) break;
            top->m_controls[i]->Update(dt, m_time);
        }
    }
    // Walking backwards keeps the remaining indices right after an erase.
    for (size_t i = m_openLayers.size(); i-- > 0;) {
        CLayer* layer = m_openLayers[i];
        if ((layer->m_flags & LAYER_CLOSING) && layer->m_alpha <= 0.0f) {
            m_openLayers.erase(m_openLayers.begin() + static_cast<std::ptrdiff_t>(i));
            delete layer;
        }
    }
    // Deletions, and layers opened by a handler, may have changed the end of the list.
    RecomputeTop();
}

void CControlsManager::OnFrameRender() {
    for (CLayer* layer : m_openLayers) {
        if (layer->m_isDarkening && g_pSprite) {
            // Queued sprites belong to the layer below and must be drawn before the world matrix
            // changes.
            g_pSprite->Flush();
            if (m_pDevice) m_pDevice->SetTransform(plat::TransformType::World, g_matIdentity);
            plat::Matrix dark;
            plat::MatrixAffineTransformation2D(&dark, 10.0f, nullptr, 0.0f, nullptr);
            g_pSprite->SetTransform(dark);
            // Drawn before this layer's own controls, so it darkens what lies beneath, and it
            // deepens with the layer's fade.
            SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, UI_ANIM_OVERLAY, 0, AlphaColour(layer->m_alpha, 0xFFFFFF));
            g_pSprite->SetTransform(g_matIdentity);
        }
        // An animated layer grows from nine tenths to full size: an eased value of 0.5 gives 0.95.
        const float s = layer->m_isAnimated ? 0.9f + 0.1f * Ease(layer->m_alpha) : 1.0f;
        if (g_pSprite) g_pSprite->Flush();
        if (m_pDevice) {
            plat::Matrix scale, move, world;
            plat::MatrixScaling(&scale, s, s, 1.0f);
            plat::MatrixTranslation(&move, static_cast<float>(layer->m_originX), static_cast<float>(layer->m_originY), 0.0f);
            // Scaling comes before the move, so the layer grows about its own origin: at s = 0.9 a
            // point 100 to the right lands 90 from it.
            plat::MatrixMultiply(&world, &scale, &move);
            m_pDevice->SetTransform(plat::TransformType::World, world);
        }
        for (const auto& control : layer->m_controls) control->Render();
    }
    // The last layer's sprites must go out under its own matrix; the tooltip and hint then draw
    // over everything, in screen coordinates.
    if (g_pSprite) g_pSprite->Flush();
    if (m_pDevice) m_pDevice->SetTransform(plat::TransformType::World, g_matIdentity);
    RenderTooltip();
    RenderHint();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

CLayer* CControlsManager::KeyLayer() const {
    // A closing layer takes no keys: a second Enter during the fade that follows a created
    // player would otherwise report the same name again.
    if (!m_topLayer || !m_topLayer->m_hasInputbox || (m_topLayer->m_flags & LAYER_CLOSING)) return nullptr;
    return m_topLayer;
}

void CControlsManager::OnChar(char16_t ch) {
    CLayer* layer = KeyLayer();
    if (!layer) return;
    if (!IsUserNameChar(ch)) return;
    for (const auto& control : layer->m_controls) {
        if (control->m_type != CT_INPUTBOX) continue;
        auto* box = static_cast<CCtrlInputbox*>(control.get());
        // The zero written after the new character needs a slot of its own, so the text buffer
        // must hold INPUTBOX_MAX_LEN + 1 characters. With m_maxLen = 10, the tenth character is
        // accepted and the eleventh is dropped without a sound.
        if (box->m_len < 0 || box->m_len >= box->m_maxLen || box->m_len >= INPUTBOX_MAX_LEN) continue;
        box->m_text[box->m_len] = ch;
        ++box->m_len;
        box->m_text[box->m_len] = 0;
        g_uiPlaySound(SND_CLICK);
    }
}

void CControlsManager::OnKeyDown(uint32_t virtualKey) {
    CLayer* layer = KeyLayer();
    if (!layer) return;
    // Virtual key 8 is Backspace and 13, below, is Enter.
    if (virtualKey == 8) {
        for (const auto& control : layer->m_controls) {
            if (control->m_type != CT_INPUTBOX) continue;
            auto* box = static_cast<CCtrlInputbox*>(control.get());
            if (box->m_len > 0) box->m_text[--box->m_len] = 0;
        }
    } else if (virtualKey == 13) {
        static const int32_t newPlayer = HashId("CTRL_BUT_NEWPLAYER", 18);
        // The handler may open layers: count the boxes first and report with this layer's id.
        const int32_t layerId = layer->m_id;
        int boxes = 0;
        for (const auto& control : layer->m_controls)
            if (control->m_type == CT_INPUTBOX) ++boxes;
        // Enter acts as a click on the new-player button, reported once per input box; a layer
        // without boxes never gets here through m_hasInputbox unless that flag is set, and then
        // reports nothing.
        for (int i = 0; i < boxes; ++i)
            if (g_guiEventReport) g_guiEventReport(layerId, newPlayer, EVENT_CLICK, 0, 0);
    }
}
