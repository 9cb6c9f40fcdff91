// The layer stack (opening, fading, zoom, freezing, deleting), the handler changing the stack
// while a control reports, the tooltip and hint state machines and the typing into name boxes.
#include "UiFixture.h"

#include "base/Ease.h"
#include "ui/SimpleControls.h"

namespace uitest {
namespace {

// Drives a controls manager through frames, clicks and keys with definitions built by hand, so no
// XML is involved. ShowLayer and OpenLayer copy a definition onto the stack, and each Frame call
// then advances fades, hint and tooltip, updates the top layer and removes layers that have
// finished closing. Mouse and button state are globals that a test sets before the frame meant to
// see them. Reports from controls collect in s_events and sounds in s_sounds, so tests clear or
// count these around each step.
class LayerManager : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_mgr.Init(&g_stringsManager, &m_fonts);
        std::vector<CRectXYWH> button(9, CRectXYWH{0, 0, 10, 30});
        // Has to come before the Define calls, which copy m_button into their buttons.
        m_button = AddAnimTo(m_mgr.m_sprites, "A_BUTTON", button);
        Define("LAYER_A", false, false);
        Define("LAYER_BLOCK", true, false);
        Define("LAYER_NAME", true, true);
    }
    // A definition with one button (CTRL_BUT_GO), the blocking one with a second button under
    // it, and for name layers two input boxes.
    void Define(const char* id, bool blocking, bool names) {
        auto layer = std::make_unique<CLayer>();
        layer->m_id = H(id);
        layer->m_isBlocking = blocking;
        layer->m_isDarkening = false;
        auto button = std::make_unique<CCtrlButton>();
        button->m_id = H("CTRL_BUT_GO");
        button->m_rect = CRectXYWH{-50, -15, 100, 30};
        button->m_animID = m_button;
        if (blocking && !names) {
            // Copied while button still owns the control, since the moves below leave that pointer
            // null. The copy keeps the same rectangle, so one click hits both buttons and gives
            // two reports.
            auto second = std::make_unique<CCtrlButton>(*button);
            second->m_id = H("CTRL_BUT_TOO");
            layer->m_controls.push_back(std::move(button));
            layer->m_controls.push_back(std::move(second));
        } else {
            layer->m_controls.push_back(std::move(button));
        }
        if (names) {
            for (int i = 0; i < 2; ++i) {
                auto box = std::make_unique<CCtrlInputbox>();
                // Different lengths show that each box applies its own limit to the same typed
                // text.
                box->m_maxLen = i == 0 ? 10 : 4;
                layer->m_controls.push_back(std::move(box));
            }
            // The loader sets this flag when it meets an input box, so a definition built by hand
            // has to set it itself.
            layer->m_hasInputbox = true;
        }
        m_mgr.m_definitions.push_back(std::move(layer));
        // Stands in for a successful load, which would set the flag.
        m_mgr.m_loaded = true;
    }
    void Frame(float dt = 1.0f / 60.0f) { m_mgr.OnFrameMove(dt, 0.0f); }
    CCtrlInputbox* Box(CLayer* layer, int i) {
        int n = 0;
        // Counts input boxes and skips other controls, because n++ runs just when the type
        // matches. In LAYER_NAME, index 0 is therefore the control after the button. Past the last
        // box the result is null.
        for (auto& c : layer->m_controls)
            if (c->m_type == CT_INPUTBOX && n++ == i) return static_cast<CCtrlInputbox*>(c.get());
        return nullptr;
    }
    CControlsManager m_mgr;
    int m_button = 0;
};

TEST_F(LayerManager, ShowRefusesAnOpenLayerOpenCopiesAndUnknownIdsWarn) {
    EXPECT_EQ(m_mgr.ShowLayer("LAYER_A", 0.0f, 512, 384), 0);
    EXPECT_EQ(m_mgr.ShowLayer("layer_a", 0.0f, 512, 384), -1);   // ids fold ASCII case
    // ShowLayer refuses a layer that is already open, but OpenLayer stacks a second copy and
    // returns its index.
    EXPECT_EQ(m_mgr.OpenLayer("LAYER_A", 0.0f, 512, 384), 1);
    EXPECT_EQ(m_mgr.m_openLayers.size(), 2u);
    EXPECT_EQ(m_mgr.OpenLayer("LAYER_NOWHERE", 0.0f, 0, 0), -1);
    EXPECT_NE(Log().find("Layer definition not found! LAYER_NOWHERE"), std::string::npos);
    CLayer* top = m_mgr.m_openLayers[1];
    EXPECT_EQ(m_mgr.m_topLayer, top);
    EXPECT_EQ(top->m_originX, 512);
    // The owner is the open copy and not the definition, so a control reports for the layer it is
    // shown in.
    EXPECT_EQ(top->m_controls[0]->m_owner, top);
    // With two copies open, the lookup by id gives the lower one.
    EXPECT_EQ(m_mgr.FindLayer("LAYER_A"), m_mgr.m_openLayers[0]);
    EXPECT_EQ(top->SetControlParam("CTRL_BUT_GO", 3, 1, 0), 1);
    EXPECT_EQ(top->SetControlParam("CTRL_BUT_NONE", 3, 1, 0), 0);
}

TEST_F(LayerManager, LayersFadeInWithTheZoomAndCloseByFadingOrAtOnce) {
    m_mgr.ShowLayer("LAYER_A", 0.0f, 512, 384);
    Frame(1.0f / 12.0f);
    // Alpha grows by 6 per second: 1/12 s gives 0.5, and a full fade takes 1/6 s.
    EXPECT_NEAR(m_mgr.m_openLayers[0]->m_alpha, 0.5f, 1e-5);
    Frame(1.0f / 12.0f);
    EXPECT_FLOAT_EQ(m_mgr.m_openLayers[0]->m_alpha, 1.0f);
    // The ease curve passes through its middle at 0.5, so a zoom from 0.9 to 1.0 is at 0.9 + 0.1 *
    // 0.5 = 0.95 halfway through the fade.
    EXPECT_FLOAT_EQ(0.9f + 0.1f * Ease(0.5f), 0.95f);

    m_mgr.CloseLayer(H("LAYER_A"), false);
    Frame(1.0f / 12.0f);
    // After half the fade the layer is still on the stack; the frame that completes the fade
    // removes it and clears m_topLayer.
    ASSERT_EQ(m_mgr.m_openLayers.size(), 1u);
    Frame(1.0f / 12.0f);
    EXPECT_TRUE(m_mgr.m_openLayers.empty());
    EXPECT_EQ(m_mgr.m_topLayer, nullptr);

    m_mgr.ShowLayer("LAYER_A", 0.0f, 0, 0);
    m_mgr.ShowLayer("LAYER_BLOCK", 0.0f, 0, 0);
    m_mgr.CloseAllLayers(true);
    // One millisecond is far too short for a fade, so an empty stack here means the layers were
    // dropped at once.
    Frame(0.001f);
    EXPECT_TRUE(m_mgr.m_openLayers.empty());
}

TEST_F(LayerManager, OnlyTheTopLayerUpdatesAndNoneWhileItCloses) {
    g_mouseX = 512;
    g_mouseY = 384;
    m_mgr.ShowLayer("LAYER_A", 1.0f, 512, 384);
    m_mgr.ShowLayer("LAYER_BLOCK", 1.0f, 512, 384);
    g_leftButton = BUTTON_PRESSED;
    Frame();
    g_leftButton = BUTTON_RELEASED;
    Frame();
    // Both layers have a button under the mouse, yet the two events come from the two stacked
    // buttons of LAYER_BLOCK. LAYER_A's button would have made a third.
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[0].layer, H("LAYER_BLOCK"));
    EXPECT_EQ(s_events[1].layer, H("LAYER_BLOCK"));
    EXPECT_TRUE(m_mgr.m_inputCaptured);

    s_events.clear();
    m_mgr.CloseLayer(H("LAYER_BLOCK"), false);
    g_leftButton = BUTTON_PRESSED;
    // Two frames of 0.01 s are well short of the 1/6 s fade, so LAYER_BLOCK is still on top and
    // closing for both the press and the release.
    Frame(0.01f);
    g_leftButton = BUTTON_RELEASED;
    Frame(0.01f);
    EXPECT_TRUE(s_events.empty());   // the closing top freezes every layer
    EXPECT_EQ(m_mgr.m_openLayers[0]->m_controls[0]->m_state, 0);
}

// A click that opens a layer must not click the new layer's button in the same frame.
int OpenOnClick(int layer, int control, int event, int value, int extra) {
    // Recorded first, so the test sees the click whatever the handler then does to the stack.
    RecordEvent(layer, control, event, value, extra);
    if (layer == H("LAYER_A")) {
        // Five layers are added from inside the update that reported the click. The list of open
        // layers grows under the manager, so a reference or iterator it held across the report
        // could go stale.
        for (int i = 0; i < 5; ++i) g_controlsManager.OpenLayer("LAYER_BLOCK", 1.0f, 512, 384);
    }
    return 0;
}

TEST_F(LayerManager, ALayerOpenedByAClickIsNotUpdatedInTheSameFrame) {
    // The handler reaches the global manager; lend it our definitions for the test.
    std::swap(g_controlsManager.m_definitions, m_mgr.m_definitions);
    g_guiEventReport = &OpenOnClick;
    g_mouseX = 512;
    g_mouseY = 384;
    g_controlsManager.ShowLayer("LAYER_A", 1.0f, 512, 384);
    g_leftButton = BUTTON_PRESSED;
    g_controlsManager.OnFrameMove(0.016f, 0.0f);
    g_leftButton = BUTTON_RELEASED;
    g_controlsManager.OnFrameMove(0.016f, 0.0f);
    ASSERT_EQ(s_events.size(), 1u);   // only LAYER_A's button, none of the new layers' two
    // The clicked layer plus the five that its handler opened.
    EXPECT_EQ(g_controlsManager.m_openLayers.size(), 6u);
    for (size_t i = 1; i < g_controlsManager.m_openLayers.size(); ++i)
        EXPECT_EQ(g_controlsManager.m_openLayers[i]->m_controls[0]->m_state, 0);
    // The global manager outlives this test, so its layers are closed and one frame is run to
    // remove them before the definitions go back.
    g_controlsManager.CloseAllLayers(true);
    g_controlsManager.OnFrameMove(0.016f, 0.0f);
    std::swap(g_controlsManager.m_definitions, m_mgr.m_definitions);
    // Points the shared sprite pointer back at the fixture's own collection after the global
    // manager was in use.
    g_pUISprites = &m_sprites;
}

TEST_F(LayerManager, TypingAcceptsNameCharactersUpToTheBoxLength) {
    m_mgr.ShowLayer("LAYER_NAME", 1.0f, 512, 384);
    CLayer* layer = m_mgr.m_topLayer;
    const struct {
        char16_t c;
        bool accepted;
    } chars[] = {{u'A', true}, {u'z', true}, {u'7', true}, {u' ', false}, {u'.', false}, {u'!', false},
                 {u'-', false}, {0x4E2D, false}, {0xD800, false}, {u'\n', false}};
    // Letters and digits pass. Spaces, punctuation, a Chinese character, a lone surrogate and a
    // line feed leave the length as it was.
    for (const auto& c : chars) {
        const int before = Box(layer, 0)->m_len;
        m_mgr.OnChar(c.c);
        EXPECT_EQ(Box(layer, 0)->m_len, before + (c.accepted ? 1 : 0)) << static_cast<int>(c.c);
    }
    EXPECT_EQ(std::u16string(Box(layer, 0)->m_text), u"Az7");
    EXPECT_EQ(std::u16string(Box(layer, 1)->m_text), u"Az7");
    // Ten more letters for boxes that already hold three: the first takes seven to reach 10, the
    // second takes one to reach 4, and the rest are dropped.
    for (char16_t c : std::u16string(u"bcdefghijk")) m_mgr.OnChar(c);
    EXPECT_EQ(std::u16string(Box(layer, 0)->m_text), u"Az7bcdefgh");   // 10 at most
    EXPECT_EQ(std::u16string(Box(layer, 1)->m_text), u"Az7b");         // 4 at most
    // Five backspaces shorten the first box from 10 to 5. The second is empty after four, so the
    // fifth also checks that an empty box stays at length 0.
    for (int i = 0; i < 5; ++i) m_mgr.OnKeyDown(8);
    EXPECT_EQ(std::u16string(Box(layer, 0)->m_text), u"Az7bc");
    EXPECT_EQ(Box(layer, 1)->m_len, 0);
    s_events.clear();
    m_mgr.OnKeyDown(13);
    ASSERT_EQ(s_events.size(), 2u);   // once per box
    // The report names CTRL_BUT_NEWPLAYER, although this layer has no such control: Enter in a box
    // acts like a click on that button.
    EXPECT_EQ(s_events[0], (Event{H("LAYER_NAME"), H("CTRL_BUT_NEWPLAYER"), EVENT_CLICK, 0, 0}));
    m_mgr.OnKeyDown(27);
    EXPECT_EQ(s_events.size(), 2u);
}

TEST_F(LayerManager, KeysGoNowhereWithoutANameLayerOnTopOrWhileItCloses) {
    // No layer is open yet, so keys must cope with a null m_topLayer.
    m_mgr.OnChar(u'A');
    m_mgr.OnKeyDown(13);
    EXPECT_TRUE(s_events.empty());
    m_mgr.ShowLayer("LAYER_NAME", 1.0f, 512, 384);
    CLayer* names = m_mgr.m_topLayer;
    m_mgr.ShowLayer("LAYER_A", 1.0f, 512, 384);
    m_mgr.OnChar(u'A');
    m_mgr.OnKeyDown(13);
    EXPECT_TRUE(s_events.empty());
    EXPECT_EQ(Box(names, 0)->m_len, 0);
    m_mgr.CloseLayer(H("LAYER_A"), true);
    // The closed layer leaves the stack during a frame; without this one LAYER_A would still be on
    // top and the next key would be lost.
    Frame();
    m_mgr.OnChar(u'A');
    EXPECT_EQ(Box(names, 0)->m_len, 1);
    // A second Enter while the name layer fades out after the first must not report again.
    m_mgr.CloseAllLayers(false);
    m_mgr.OnKeyDown(13);
    m_mgr.OnChar(u'B');
    m_mgr.OnKeyDown(8);
    EXPECT_TRUE(s_events.empty());
    // No frame has run since the close, so the fading layer still exists and names can be read.
    // The length of 1 shows that both the letter and the backspace were ignored.
    EXPECT_EQ(Box(names, 0)->m_len, 1);
}

TEST_F(LayerManager, HintWaitsForNoLayerFadesInWithItsSoundAndIsRefusedWhileActive) {
    m_mgr.ShowLayer("LAYER_A", 1.0f, 512, 384);
    EXPECT_TRUE(m_mgr.ShowHint(10, nullptr, nullptr, true, 0.5f));
    EXPECT_FALSE(m_mgr.ShowHint(11, nullptr, nullptr, false, 0.0f));
    EXPECT_EQ(m_mgr.m_hintString, 10);
    for (int i = 0; i < 100; ++i) Frame(0.01f);
    // One second of frames has passed, twice the delay, and nothing was counted down.
    EXPECT_FLOAT_EQ(m_mgr.m_hintDelay, 0.5f);   // the layer holds it back
    m_mgr.CloseAllLayers(true);
    Frame(0.01f);
    // 51 frames of 0.01 s come to 0.51 s, just over the delay of 0.5 s. The frame before them
    // removes the closed layer.
    for (int i = 0; i < 51; ++i) Frame(0.01f);
    EXPECT_LE(m_mgr.m_hintDelay, 0.0f);
    for (int i = 0; i < 30; ++i) Frame(0.01f);
    EXPECT_EQ(m_mgr.m_hintState, HINT_SHOWN);
    EXPECT_EQ(std::count(s_sounds.begin(), s_sounds.end(), 29), 1);
    EXPECT_TRUE(m_mgr.m_inputCaptured);
    // A click outside the box does nothing; inside it, the hint fades out.
    g_mouseX = 5;
    g_mouseY = 5;
    g_leftButton = BUTTON_PRESSED;
    Frame(0.01f);
    EXPECT_EQ(m_mgr.m_hintState, HINT_SHOWN);
    g_mouseX = m_mgr.m_hintBox.x + 10;
    // The top edge of the box already counts as inside.
    g_mouseY = m_mgr.m_hintBox.y;
    Frame(0.01f);
    EXPECT_EQ(m_mgr.m_hintState, HINT_FADING_OUT);
    g_leftButton = BUTTON_UP;
    m_mgr.CancelHint(true);
    EXPECT_EQ(m_mgr.m_hintState, HINT_HIDDEN);
    EXPECT_TRUE(m_mgr.ShowHint(12, nullptr, nullptr, false, 0.0f));
    // A string of -1 is refused, and it also ends hint 12 that was started just before.
    EXPECT_FALSE(m_mgr.ShowHint(-1, nullptr, nullptr, false, 0.0f));
    EXPECT_EQ(m_mgr.m_hintState, HINT_HIDDEN);
}

TEST_F(LayerManager, HintBoxPlacement) {
    // The text is measured at 350, which is the box width of 400 less 50 for the margins.
    const int h = m_fonts.m_fonts[0]->MeasureStringBox(10, 350).h;
    const struct {
        const char* what;
        std::array<float, 4> arrow;
        bool withArrow, click;
        int y;
    } cases[] = {
        {"no arrow", {}, false, false, (768 - h) / 2},
        {"arrow from below the middle", {500, 600, 500, 700}, true, false, (384 - h) / 2},
        {"arrow from above the middle", {500, 100, 500, 50}, true, false, (384 - h) / 2 + 384},
        {"arrow starting at x 0", {0, 600, 500, 700}, true, false, (768 - h) / 2},
        {"click prompt", {}, false, true, (768 - h - 15) / 2},
    };
    // An arrow pushes the box into the half of the screen its start is not in, and a start at x 0
    // counts as no arrow. With h at 60, the cases give y 354, 162, 546, 354 and, with 15 more for
    // the click prompt, 346.
    for (const auto& c : cases) {
        // An active hint makes ShowHint refuse, so the previous case has to be cancelled first.
        m_mgr.CancelHint(true);
        ASSERT_TRUE(m_mgr.ShowHint(10, nullptr, c.withArrow ? c.arrow.data() : nullptr, c.click, 0.0f));
        EXPECT_EQ(m_mgr.m_hintBox.x, 312) << c.what;
        EXPECT_EQ(m_mgr.m_hintBox.w, 400) << c.what;
        EXPECT_EQ(m_mgr.m_hintBox.y, c.y) << c.what;
        EXPECT_EQ(m_mgr.m_hintBox.h, h + (c.click ? 15 : 0)) << c.what;
    }
    m_mgr.CancelHint(true);
    const CRectXYWH box{100, 50, 250, 999};
    m_mgr.ShowHint(10, &box, nullptr, true, 0.0f);
    // Of a given box the position and width are kept, but the height of 999 is replaced by that of
    // the text measured at 250 - 50 = 200, plus 15 for the prompt.
    EXPECT_EQ(m_mgr.m_hintBox.h, m_fonts.m_fonts[0]->MeasureStringBox(10, 200).h + 15);
    EXPECT_EQ(m_mgr.m_hintBox.x, 100);
}

TEST_F(LayerManager, TooltipDelayPlacementAndHiding) {
    g_mouseX = 100;
    g_mouseY = 100;
    m_mgr.ShowTooltip(20, true);
    EXPECT_EQ(m_mgr.m_tooltipRect.x, 150);
    EXPECT_EQ(m_mgr.m_tooltipRect.y, 150);
    EXPECT_EQ(m_mgr.m_tooltipRect.w, 300);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(m_mgr.m_tooltipAlpha, 0.0f);
    // 0.11 s have now passed in total. The delay ends somewhere after the 0.05 s checked above.
    Frame(0.06f);
    EXPECT_GT(m_mgr.m_tooltipAlpha, 0.0f);
    const float alpha = m_mgr.m_tooltipAlpha;
    m_mgr.ShowTooltip(20, true);   // the same string keeps its course
    EXPECT_FLOAT_EQ(m_mgr.m_tooltipAlpha, alpha);

    g_mouseX = 800;
    g_mouseY = 600;
    m_mgr.HideTooltip(true);
    m_mgr.ShowTooltip(21, false);
    // From this position the box goes to the left of and above the mouse: 800 - 300 - 50 = 450,
    // and likewise upwards with the text height.
    EXPECT_EQ(m_mgr.m_tooltipRect.x, 450);
    EXPECT_EQ(m_mgr.m_tooltipRect.y, 600 - m_fonts.m_fonts[0]->MeasureStringBox(21, 300).h - 50);
    // The mouse entering the grown box moves it to the other side of the mouse.
    g_mouseX = 440;
    g_mouseY = m_mgr.m_tooltipRect.y + 2;
    Frame(0.01f);
    // The mouse at 440 is 10 left of the box, yet it counts as inside the grown one. The box moves
    // to 440 + 50 = 490.
    EXPECT_EQ(m_mgr.m_tooltipRect.x, 490);

    m_mgr.HideTooltip(false);
    EXPECT_EQ(m_mgr.m_tooltipState, TOOLTIP_HIDING);
    for (int i = 0; i < 40; ++i) Frame(0.01f);
    EXPECT_EQ(m_mgr.m_tooltipState, TOOLTIP_IDLE);
    EXPECT_EQ(m_mgr.m_tooltipString, -1);
    // Hiding from idle never leaves a string of -1 to be placed.
    m_mgr.HideTooltip(false);
    Frame(0.01f);
    EXPECT_EQ(m_mgr.m_tooltipState, TOOLTIP_IDLE);
    g_mouseOutside = 1;
    m_mgr.ShowTooltip(20, true);
    // With the mouse outside the window, a request to show ends up hiding instead.
    EXPECT_EQ(m_mgr.m_tooltipState, TOOLTIP_HIDING);
}

} // namespace
} // namespace uitest
