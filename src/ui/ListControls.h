// The list box of the player list and the ten-row scores list of the high-score table.
#pragma once
#include <cstdint>
#include "ui/CtrlBase.h"

constexpr uint16_t LB_UP_HOVER = 0x04;
constexpr uint16_t LB_DOWN_HOVER = 0x08;
constexpr uint16_t LB_UP_HELD = 0x10;
constexpr uint16_t LB_DOWN_HELD = 0x20;

class CCtrlListbox : public CCtrlBase {
public:
    CCtrlListbox() { m_type = CT_LISTBOX; }
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override;
    int SetParam(int param, int value, int extra) override;

    // RowSpacing + RowHeight of the font; 0 without a font.
    int LineHeight() const;
    // The control's rectangle, 20 px narrower while the bar shows.
    CRectXYWH TextArea() const;
    CRectXYWH DownArrowRect() const;
    CRectXYWH TrackRect() const;

    uint16_t m_selection = 0;
    uint16_t m_count = 0;
    int32_t m_overflow = 0;
    float m_scroll = 0.0f;
    bool m_hasBar = false;
    CRectXYWH m_barRect;
    CRectXYWH m_arrowRect;
    CRectXYWH m_thumbRect;

private:
    void PlaceThumb();
};

constexpr int SCORES_ROWS = 10;

class CCtrlScoresList : public CCtrlBase {
public:
    CCtrlScoresList() { m_type = CT_SCORESLIST; }
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override {}
    int SetParam(int param, int value, int extra) override;

    int32_t m_scoresStringID = -1;
    int32_t m_highlightRow = -1;
    float m_wave = -0.5f;
};
