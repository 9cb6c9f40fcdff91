// The book shown between levels: its modes and steps with their timers, the four buttons with
// their glow, the first-time hints, and the choice of the next level or mini-game. Its drawing
// is in InterlevelRender.cpp.
#pragma once
#include <array>
#include "book/InterlevelModes.h"
#include "media/SpriteCollection.h"
#include "platform/GfxDevice.h"
#include "platform/Result.h"

class CInterlevel {
public:
    CInterlevel() = default;
    ~CInterlevel();
    CInterlevel(const CInterlevel&) = delete;
    CInterlevel& operator=(const CInterlevel&) = delete;

    HRESULT Load(const char16_t* path);
    HRESULT Clear();
    void FrameMove(float dt, float time, bool paused);
    void Render();

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();

    plat::Device* m_pDevice = nullptr;       // not owned
    SpriteCollection m_sprites;
    float m_time = 0.0f;
    int m_mode = IL_MENU;
    int m_step = 0;
    float m_stepTimer = 0.0f;
    std::array<float, BOOK_BUTTON_SLOTS> m_selected{};
    std::array<float, BOOK_BUTTON_SLOTS> m_hover{};
    bool m_initialised = false;

private:
    void SetUpButtons();
    void EmitAmbientParticles();
    void UpdateMenu(float dt);
    void UpdateChapterPage(float dt);
    void UpdateStartLevel(float dt);
    void UpdateFromCapture(float dt);
    // Into the chapter page when this is the first level of a chapter whose page is unseen.
    void CheckChapterPage();
    void ToMode(int mode);
    // The button under the mouse, or -1; shows the tooltips of the buttons that have one.
    int HoveredButton();
    bool ButtonHit(int button) const;

    // Drawing steps (InterlevelRender.cpp).
    void RenderScreenLayer();
    void RenderButtons();
    void RenderTexts();
    void RenderMarkers();
    void RenderBook();
    void RenderMeshGroup(bool left, bool capturePage);
};

extern CInterlevel g_interlevel;
