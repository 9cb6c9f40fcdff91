// The full-screen story dialog: speech pages with the speakers' portraits, one page per click.
#pragma once
#include <array>
#include <cstdint>
#include "ui/CtrlBase.h"

constexpr int DIALOG_MAX_PAGES = 20;
constexpr int DIALOG_SPEAKERS = 3;

class CCtrlCinematicDialog : public CCtrlBase {
public:
    CCtrlCinematicDialog();
    void Update(float dt, float time) override;
    void Render() override;
    void Layout() override;

    int32_t m_pageCount = 0;
    std::array<int32_t, DIALOG_MAX_PAGES> m_pageString{};
    std::array<int32_t, DIALOG_MAX_PAGES> m_pageCharacter{};
    std::array<float, DIALOG_MAX_PAGES> m_pageAlpha{};
    std::array<float, DIALOG_SPEAKERS> m_portraitAlpha{};
    int32_t m_page = 0;

private:
    // The speaker of page i, always a portrait index.
    int Speaker(int page) const;
};
