// The seven simple controls: window, frame, button, label, check box, slider and input box.
#pragma once
#include <cstdint>
#include "ui/CtrlBase.h"

// Each class here writes its own CT_ tag into m_type when constructed and overrides Update, Render
// and Layout of CCtrlBase. An empty body means the control does nothing at that step: the button,
// check box and slider act in Update, and of these seven the slider alone has a Layout of its own.
// The check box and slider also override SetParam.
class CCtrlWindow : public CCtrlBase {
public:
    CCtrlWindow() { m_type = CT_WINDOW; }
    void Update(float, float) override {}
    void Render() override;
    void Layout() override {}
};

class CCtrlFrame : public CCtrlBase {
public:
    CCtrlFrame() { m_type = CT_FRAME; }
    void Update(float, float) override {}
    void Render() override;
    void Layout() override {}
};

class CCtrlButton : public CCtrlBase {
public:
    CCtrlButton() { m_type = CT_BUTTON; }
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override {}

    float m_glow = 0.0f;
};

class CCtrlLabel : public CCtrlBase {
public:
    CCtrlLabel() { m_type = CT_LABEL; }
    void Update(float, float) override {}
    void Render() override;
    void Layout() override {}

    uint16_t m_textFlags = 0;
};

class CCtrlCheckbox : public CCtrlBase {
public:
    CCtrlCheckbox() { m_type = CT_CHECKBOX; }
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override {}
    int SetParam(int param, int value, int extra) override;

    bool m_checked = false;
};

class CCtrlSlider : public CCtrlBase {
public:
    CCtrlSlider() { m_type = CT_SLIDER; }
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override;
    int SetParam(int param, int value, int extra) override;

    CRectXYWH m_trackRect;
    float m_glow = 0.0f;
    float m_value = 0.0f;
};

// Counts text units without the terminator, so m_text holds 259 + 1 = 260. Raising m_maxLen above
// this constant would admit more text than the array can hold.
constexpr int INPUTBOX_MAX_LEN = 259;

class CCtrlInputbox : public CCtrlBase {
public:
    CCtrlInputbox() { m_type = CT_INPUTBOX; }
    void Update(float, float) override {}
    void Render() override;
    void Layout() override {}

    int32_t m_maxLen = INPUTBOX_MAX_LEN;
    int32_t m_len = 0;
    char16_t m_text[INPUTBOX_MAX_LEN + 1] = {};
};
