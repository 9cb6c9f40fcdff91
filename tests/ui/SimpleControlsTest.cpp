// The simple controls driven by injected mouse points and button edges: what each reports,
// when it plays the click, and the parameters the shell sets.
#include "UiFixture.h"

#include <cmath>

#include "ui/SimpleControls.h"

namespace uitest {
namespace {

// Drives single controls by hand and compares what they report, sound and store with fixed
// expectations. The interaction tests place the mouse in the fixture's layer, set g_leftButton,
// call Update on one control and then read its fields and the shared recorders s_events and
// s_sounds. Those recorders outlive a case, so table-driven tests clear them before the next one.
// SetUp must run the base version first, and the frame boxes it then registers decide the hit
// areas, so the coordinates in the tests depend on them.
class SimpleControls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Button pieces: left and right 10 x 30 at y 0, a middle tile 16 wide; glow and
        // pressed sets alike.
        std::vector<CRectXYWH> button;
        for (int set = 0; set < 3; ++set) button.insert(button.end(), {{0, 0, 10, 30}, {0, 0, 16, 30}, {0, 0, 10, 30}});
        m_button = AddAnim("A_BUTTON", button);
        m_check = AddAnim("A_CHECK", {{2, 2, 26, 26}, {2, 2, 26, 26}});
        // Slider: ends 10 wide, track 30 high, thumb box centred on its x.
        m_slider = AddAnim("A_SLIDER", {{0, 0, 10, 30}, {0, 0, 16, 30}, {0, 0, 10, 30}, {-12, -2, 24, 34},
                                        {0, 0, 10, 30}, {0, 0, 16, 30}, {0, 0, 1, 1}, {-12, -2, 24, 34}});
    }
    // Animation indices in m_sprites, handed to Add when a control is made. They stay -1, the "no
    // animation" default of Add, until SetUp has run.
    int m_button = -1, m_check = -1, m_slider = -1;
};

// Sounds are counted apart from clicks because the sound belongs to the press: dragging out
// cancels the click, yet the sound has already been played, hence 0 clicks and 1 sound in the
// third case.
TEST_F(SimpleControls, ButtonClicksOnlyOnAReleaseAfterAPressInside) {
    struct Step {
        int x, y, edge;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int clicks;
        int sounds;
    };
    const Case cases[] = {
        {"press in, release in", {{50, 10, BUTTON_PRESSED}, {50, 10, BUTTON_HELD}, {50, 10, BUTTON_RELEASED}}, 1, 1},
        {"press in, then up without a release frame", {{50, 10, BUTTON_PRESSED}, {50, 10, BUTTON_UP}}, 1, 1},
        {"press in, drag out, back in, release", {{50, 10, BUTTON_PRESSED}, {200, 10, BUTTON_HELD},
                                                   {50, 10, BUTTON_HELD}, {50, 10, BUTTON_RELEASED}}, 0, 1},
        {"press out, release in", {{200, 10, BUTTON_PRESSED}, {50, 10, BUTTON_HELD}, {50, 10, BUTTON_RELEASED}}, 0, 0},
        {"hit area edges are inside", {{100, 30, BUTTON_PRESSED}, {100, 30, BUTTON_RELEASED}}, 1, 1},
        {"below the art is outside", {{50, 31, BUTTON_PRESSED}, {50, 31, BUTTON_RELEASED}}, 0, 0},
    };
    for (const Case& c : cases) {
        // The recorders are globals, so without this the counts of one case would run into the
        // next.
        s_events.clear();
        s_sounds.clear();
        // A new button per case keeps a leftover press from leaking in. Earlier buttons stay in
        // the layer but get no further Update, so they cannot report.
        auto* button = Add<CCtrlButton>(0, 0, 100, 40, m_button);
        button->m_id = H("CTRL_BUT_OK");
        for (const Step& s : c.steps) {
            // The point and the edge must both be in place before Update, which reads them as one
            // frame of input.
            Mouse(s.x, s.y);
            g_leftButton = s.edge;
            button->Update(0.016f, 0.0f);
        }
        EXPECT_EQ(static_cast<int>(s_events.size()), c.clicks) << c.what;
        EXPECT_EQ(static_cast<int>(s_sounds.size()), c.sounds) << c.what;
        // EXPECT_EQ does not stop the test, so a case that wrongly recorded nothing would
        // otherwise read element 0 of an empty vector.
        if (!s_events.empty()) {
            EXPECT_EQ(s_events[0], (Event{m_layer.m_id, H("CTRL_BUT_OK"), EVENT_CLICK, 0, 0})) << c.what;
        }
    }
}

TEST_F(SimpleControls, ButtonLosesItsGlowAtOnceWhenDraggedOutAndADisabledOneDoesNothing) {
    auto* button = Add<CCtrlButton>(0, 0, 100, 40, m_button);
    Mouse(50, 10);
    g_leftButton = BUTTON_UP;
    // Twenty steps of 0.016 add up to 0.32, time enough for the hover glow to reach its full
    // value.
    for (int i = 0; i < 20; ++i) button->Update(0.016f, 0.0f);
    EXPECT_FLOAT_EQ(button->m_glow, 1.0f);
    g_leftButton = BUTTON_PRESSED;
    button->Update(0.016f, 0.0f);
    EXPECT_TRUE(button->m_state & CS_PRESSED);
    Mouse(300, 10);
    g_leftButton = BUTTON_HELD;
    // The tiny step is the point of the check: a glow that faded with time would still be close to
    // 1 after 0.001, so 0 proves that it is dropped at once.
    button->Update(0.001f, 0.0f);
    EXPECT_FLOAT_EQ(button->m_glow, 0.0f);
    EXPECT_FALSE(button->m_state & CS_PRESSED);

    // The press in the first half has played a sound, which must not count against the disabled
    // half.
    s_sounds.clear();
    s_events.clear();
    // Parameter 3 is the disabled switch, as BaseParametersAndUnknownOnes shows on a label through
    // m_disabled.
    button->SetParam(3, 1, 0);
    Mouse(50, 10);
    for (int edge : {BUTTON_PRESSED, BUTTON_HELD, BUTTON_RELEASED}) {
        g_leftButton = edge;
        button->Update(0.1f, 0.0f);
        EXPECT_EQ(button->m_state, 0);
    }
    EXPECT_TRUE(s_sounds.empty());
    EXPECT_TRUE(s_events.empty());
}

TEST_F(SimpleControls, CheckboxTogglesOnThePressEvenWhenDisabled) {
    auto* box = Add<CCtrlCheckbox>(100, 100, 30, 30, m_check);
    box->m_id = H("CTRL_CHECK_FULLSCREEN");
    box->m_disabled = true;
    // The control stands at 100 and frame 0's box starts at 2, so 102 is the first point inside
    // the box on both axes.
    Mouse(102, 102);
    // Two presses with a full release between them. Exactly two events must come out, so held,
    // released and up frames add none.
    for (int edge : {BUTTON_PRESSED, BUTTON_HELD, BUTTON_RELEASED, BUTTON_UP, BUTTON_PRESSED}) {
        g_leftButton = edge;
        box->Update(0.016f, 0.0f);
    }
    // ASSERT rather than EXPECT, because the next lines index both events.
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[0].value, 1);
    EXPECT_EQ(s_events[1].value, 0);
    EXPECT_EQ(s_events[0].event, EVENT_CHECKBOX);
    EXPECT_EQ(s_sounds.size(), 2u);
    // Any nonzero value is meant to tick the box: 5 is passed and m_checked becomes true, after
    // the second press had left it off.
    EXPECT_EQ(box->SetParam(6, 5, 0), 1);
    EXPECT_TRUE(box->m_checked);
    EXPECT_EQ(s_events.size(), 2u);   // setting it reports nothing
    Mouse(101, 101);                  // outside the box of frame 0
    g_leftButton = BUTTON_PRESSED;
    box->Update(0.016f, 0.0f);
    EXPECT_EQ(s_events.size(), 2u);
}

TEST_F(SimpleControls, SliderFollowsAnyHeldButtonOverItsTrack) {
    auto* slider = Add<CCtrlSlider>(0, 0, 120, 30, m_slider);
    slider->m_id = H("CTRL_SLIDER_SOUNDVOL");
    // Layout takes the track from what the end pieces leave over: 120 - 10 - 10 gives a width of
    // 100 starting at x 10.
    slider->Layout();
    EXPECT_EQ(slider->m_trackRect.x, 10);
    EXPECT_EQ(slider->m_trackRect.w, 100);
    EXPECT_EQ(slider->m_trackRect.h, 30);
    struct Step {
        int x, edge;
        bool reports;
        float value;
    };
    // The steps share one slider, so their order matters and each expected value carries over.
    // Positions are fractions of the track: x 60 gives (60 - 10) / 100 = 0.5 and x 85 gives 0.75.
    const Step steps[] = {
        {60, BUTTON_UP, false, 0.0f},          // hovering moves nothing
        {60, BUTTON_HELD, true, 0.5f},         // a press that began elsewhere still drags
        {60, BUTTON_HELD, false, 0.5f},
        {60 + 0, BUTTON_HELD, false, 0.5f},
        {85, BUTTON_RELEASED, true, 0.75f},    // the release frame still moves it
        {300, BUTTON_PRESSED, false, 0.75f},   // outside the track nothing changes
    };
    for (const Step& s : steps) {
        s_events.clear();
        Mouse(s.x, 10);
        g_leftButton = s.edge;
        slider->Update(0.016f, 0.0f);
        EXPECT_EQ(!s_events.empty(), s.reports) << s.x;
        EXPECT_FLOAT_EQ(slider->m_value, s.value) << s.x;
        if (!s_events.empty()) {
            // A report carries the position as an integer fraction, value over extra: 0.75 goes
            // out as 750 over 1000.
            EXPECT_EQ(s_events[0].value, static_cast<int>(std::trunc(s.value * 1000)));
            EXPECT_EQ(s_events[0].extra, 1000);
        }
    }
    // A move of less than a hundredth is neither stored nor reported.
    s_events.clear();
    slider->m_value = 0.5f;
    Mouse(60, 10);
    g_leftButton = BUTTON_HELD;
    // On a track 100 wide one pixel is already a whole hundredth. Widened to 1000, a point 505
    // pixels in stands for 0.505, only 0.005 away from the stored 0.5.
    slider->m_trackRect.w = 1000;
    Mouse(10 + 505, 10);
    slider->Update(0.016f, 0.0f);
    EXPECT_TRUE(s_events.empty());
    EXPECT_FLOAT_EQ(slider->m_value, 0.5f);
}

TEST_F(SimpleControls, SliderParameterIsAFractionClampedAndNeedsADenominator) {
    auto* slider = Add<CCtrlSlider>(0, 0, 120, 30, m_slider);
    // The rows run in order on one slider. 1500/1000 is cut to 1 and -5/1000 to 0, while the last
    // two rows must leave the 0.735 of the row before them.
    const struct {
        int value, extra, result;
        float want;
    } cases[] = {{300, 1000, 1, 0.3f}, {1500, 1000, 1, 1.0f}, {-5, 1000, 1, 0.0f}, {735, 1000, 1, 0.735f},
                 // No denominator: no position, and the slider keeps the one it had.
                 {0, 0, 0, 0.735f}, {5, 0, 0, 0.735f}};
    for (const auto& c : cases) {
        EXPECT_EQ(slider->SetParam(4, c.value, c.extra), c.result) << c.value << "/" << c.extra;
        EXPECT_FLOAT_EQ(slider->m_value, c.want) << c.value << "/" << c.extra;
    }
}

TEST_F(SimpleControls, SliderWithoutATrackDoesNotDrag) {
    // Ends as wide as the whole slider leave a track of width 0.
    auto* slider = Add<CCtrlSlider>(0, 0, 20, 30, m_slider);
    slider->Layout();
    // A precondition of the test: with any track width left, the rest would no longer exercise the
    // empty track, where a position cannot be worked out by dividing by the width.
    ASSERT_EQ(slider->m_trackRect.w, 0);
    Mouse(10, 10);
    g_leftButton = BUTTON_HELD;
    slider->Update(0.016f, 0.0f);
    EXPECT_TRUE(s_events.empty());
    EXPECT_FLOAT_EQ(slider->m_value, 0.0f);
}

TEST_F(SimpleControls, BaseParametersAndUnknownOnes) {
    auto* label = Add<CCtrlLabel>(0, 0, 10, 10);
    // A plain label accepts 0 to 3 and answers 0 to the rest, including 4 and 6, which the slider
    // and the checkbox do accept.
    const struct {
        int param, value, result;
    } cases[] = {{0, 7, 1}, {1, 3, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {-1, 1, 0}, {99, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(label->SetParam(c.param, c.value, 0), c.result) << c.param;
    EXPECT_EQ(label->m_stringID, 7);
    EXPECT_EQ(label->m_animID, 3);
    // The fixture holds a single font, at index 0, so 1 names no font and is stored all the same.
    // Render has to cope with such an index.
    EXPECT_EQ(label->m_fontID, 1);
    EXPECT_TRUE(label->m_disabled);
}

TEST_F(SimpleControls, ClampFloat) {
    // Covers a value inside the range, one beyond either end and both bounds, which must come back
    // unchanged.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-2.0f, 0.0f}, {7.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}}) {
        float v = in;
        ClampFloat(&v, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(v, out) << in;
    }
}

TEST_F(SimpleControls, ControlsWithAMissingFontDrawWithoutReadingOutsideTheFonts) {
    // A font or string the interfaces file misspelt is -1: nothing may index the tables with it.
    for (int font : {-1, 7}) {
        auto* label = Add<CCtrlLabel>(0, 0, 100, 30);
        // One index below the font table and one past its single entry.
        label->m_fontID = font;
        label->m_stringID = 6;
        label->Render();
        auto* box = Add<CCtrlCheckbox>(0, 0, 30, 30, m_check);
        box->m_fontID = font;
        box->m_stringID = -1;
        box->Render();
        auto* input = Add<CCtrlInputbox>(0, 0, 200, 40, m_check);
        input->m_fontID = font;
        input->Render();
    }
    // There is no state to compare here: the test passes when the Render calls above return.
    SUCCEED();
}

} // namespace
} // namespace uitest
