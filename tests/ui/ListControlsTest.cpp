// The player list's geometry, scrolling and line clicks, the scores list's parameters, and the
// story dialog's click script.
#include "UiFixture.h"

#include <cmath>

#include "ui/CinematicDialog.h"
#include "ui/ListControls.h"

namespace uitest {
namespace {

// Exercises the list, scores and dialog controls directly, calling SetParam, Layout, Update and
// Render without a manager. A test sets the global mouse, button and timer ticks, calls Update
// once per simulated frame, then reads the control's fields and the recorded events and sounds.
// The lists share one string slot, which List rewrites with the number of lines asked for, so a
// list's measurements hold until the next one is built. The dialogs get their pages from Make,
// which starts them through Layout.
constexpr int kListString = 27;

class ListControls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::vector<CRectXYWH> frames(9, CRectXYWH{0, 0, 16, 16});
        // The bar takes its sizes from these frames behind the first nine: their width of 20 is
        // what the layout test finds as arrow width and as the space taken from the text.
        frames.insert(frames.end(), {{0, 0, 20, 20}, {0, 0, 20, 16}, {0, 0, 20, 20}, {0, 0, 20, 30}, {0, 0, 500, kLine}});
        m_list = AddAnim("A_LISTBOX", frames);
    }
    CCtrlListbox* List(int lines, int h = 100) {
        std::u16string text;
        for (int i = 0; i < lines; ++i) text += u"Player" + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u"\n";
        // The text goes in as an argument and not as the format, so its content is not
        // interpreted.
        g_stringsManager.SetString(kListString, u"%s", text.c_str());
        auto* list = Add<CCtrlListbox>(0, 0, 200, h, m_list);
        list->m_fontID = 0;
        list->m_id = H("CTRL_LISTBOX_USERS");
        // Sent last, because the overflow and bar that tests read straight after List depend on
        // the text and font set above.
        list->SetParam(0, kListString, 0);
        return list;
    }
    int Measured(int w) const { return m_fonts.m_fonts[0]->MeasureStringBox(kListString, w).h; }
    int m_list = -1;
};

TEST_F(ListControls, LayoutPlacesTheBarOnlyWhenTheTextOverflows) {
    CCtrlListbox* list = List(8);
    // Measured at the full width of 200, although the text area shrinks to 180 once the bar is
    // there.
    EXPECT_EQ(list->m_overflow, Measured(200) - 100);
    ASSERT_TRUE(list->m_hasBar);
    EXPECT_EQ(list->TextArea().w, 180);
    // The bar is centred on the list's right edge, 200 - 20 / 2 = 190, and sticks out 15 above and
    // below: 100 + 2 * 15 = 130. At scroll 0 the thumb sits right under the upper arrow, at -15 +
    // 20 = 5.
    EXPECT_EQ(list->m_barRect.x, 190);
    EXPECT_EQ(list->m_barRect.y, -15);
    EXPECT_EQ(list->m_barRect.h, 130);
    EXPECT_EQ(list->m_arrowRect.w, 20);
    EXPECT_EQ(list->m_thumbRect.y, -15 + 20);
    EXPECT_EQ(list->DownArrowRect().y, -15 + 130 - 20);

    // This rewrites the shared string with two lines, so the first list's figures no longer match
    // its text.
    CCtrlListbox* fits = List(2);
    EXPECT_EQ(fits->m_overflow, 0);
    EXPECT_FALSE(fits->m_hasBar);
    EXPECT_EQ(fits->TextArea().w, 200);
    fits->SetParam(5, 1, 2);
    // What counts is the offset in pixels: with no overflow it stays 0 whatever the selection did
    // to m_scroll.
    EXPECT_EQ(static_cast<int>(fits->m_overflow * fits->m_scroll), 0);
}

TEST_F(ListControls, SelectionScrollsTheListAndAOneLineBoxDoesNotDivideByZero) {
    CCtrlListbox* list = List(8);
    const int overflow = list->m_overflow;
    const struct {
        int selection;
        float want;
    } cases[] = {{0, 0.0f}, {2, 2.0f * kLine / (overflow + 100 - kLine)}, {7, 1.0f}};
    for (const auto& c : cases) {
        list->SetParam(5, c.selection, 8);
        EXPECT_FLOAT_EQ(list->m_scroll, std::fmin(c.want, 1.0f)) << c.selection;
        EXPECT_EQ(list->m_selection, c.selection);
        EXPECT_EQ(list->m_count, 8);
    }
    // One line tall with the text fitting: the scroll range is zero.
    for (int h : {kLine, kLine - 5}) {
        CCtrlListbox* tiny = List(1, h);
        tiny->m_overflow = 0;
        tiny->SetParam(5, 0, 1);
        EXPECT_EQ(tiny->m_scroll, 0.0f) << h;
        EXPECT_FALSE(std::isnan(tiny->m_scroll));
    }
}

TEST_F(ListControls, LineClicksSelectReportAndIgnoreLinesPastTheCount) {
    CCtrlListbox* list = List(3);
    list->SetParam(5, 0, 3);
    const struct {
        int y;
        int selection;
        // Both columns are running totals over the steps, since neither list is cleared in
        // between.
        size_t events, sounds;
    } steps[] = {
        {kLine + 3, 1, 1, 1},       // the second line
        {kLine + 3, 1, 1, 2},       // the same line again: a sound, no report
        {3 * kLine + 2, 1, 1, 2},   // past the last player: nothing
        {2, 0, 2, 3},
    };
    for (const auto& s : steps) {
        Mouse(50, s.y);
        g_leftButton = BUTTON_PRESSED;
        list->Update(0.016f, 0.0f);
        EXPECT_EQ(list->m_selection, s.selection) << s.y;
        EXPECT_EQ(s_events.size(), s.events) << s.y;
        EXPECT_EQ(s_sounds.size(), s.sounds) << s.y;
    }
    // The value is the zero-based line that was clicked, here the second.
    EXPECT_EQ(s_events[0], (Event{m_layer.m_id, H("CTRL_LISTBOX_USERS"), EVENT_LISTBOX, 1, 0}));
}

TEST_F(ListControls, HeldArrowScrollsPerTickAndTrackPressCentresTheThumb) {
    CCtrlListbox* list = List(10);
    const CRectXYWH down = list->DownArrowRect();
    Mouse(down.x + 5, down.y + 5);
    g_leftButton = BUTTON_PRESSED;
    list->Update(0.016f, 0.0f);
    EXPECT_TRUE(list->m_state & LB_DOWN_HELD);
    g_leftButton = BUTTON_HELD;
    for (int i = 0; i < 5; ++i) {
        ClearTicks();
        // Ticks fire in rounds 0, 2 and 4. Three ticks give 0.06, so a tick scrolls by 0.02 and
        // the frames between add nothing.
        if (i % 2 == 0) FireTick(20);
        list->Update(0.01f, 0.0f);
    }
    EXPECT_NEAR(list->m_scroll, 0.06f, 1e-5);
    Mouse(down.x + 5, down.y - 60);   // off the arrow: it stops
    FireTick(20);
    list->Update(0.01f, 0.0f);
    EXPECT_FALSE(list->m_state & LB_DOWN_HELD);

    ClearTicks();
    const CRectXYWH track = list->TrackRect();
    const int y = track.y + track.h / 2;
    Mouse(track.x + 5, y);
    g_leftButton = BUTTON_PRESSED;
    list->Update(0.016f, 0.0f);
    // The thumb's centre goes to the mouse, and its top is then scaled by the distance it can
    // travel. With a track of 90 and a thumb of 30, a press in the middle gives (45 - 15) / 60 =
    // 0.5.
    EXPECT_NEAR(list->m_scroll, static_cast<float>(y - list->m_thumbRect.h / 2 - track.y) / (track.h - list->m_thumbRect.h), 1e-5);
}

TEST_F(ListControls, ScoresListParametersAndRowsOutsideTheTable) {
    auto* scores = Add<CCtrlScoresList>(0, 0, 300, 250);
    EXPECT_EQ(scores->m_scoresStringID, -1);
    EXPECT_EQ(scores->m_highlightRow, -1);
    EXPECT_EQ(scores->SetParam(0, 145, 155), 1);
    EXPECT_EQ(scores->m_stringID, 145);
    EXPECT_EQ(scores->m_scoresStringID, 155);
    EXPECT_EQ(scores->SetParam(5, 3, 10), 1);
    EXPECT_EQ(scores->m_highlightRow, 3);
    // 130 frames cover about two seconds, in which the wave has to stay within its limits.
    for (int i = 0; i < 130; ++i) scores->Update(0.016f, 0.0f);
    EXPECT_GE(scores->m_wave, -0.5f);
    EXPECT_LE(scores->m_wave, 1.5f);
    // Ranges that start at the table's last entry or at -1 draw nothing past the table.
    scores->m_fontID = 0;
    scores->SetParam(0, static_cast<int>(g_stringsManager.m_entries.size()) - 1, -1);
    scores->Render();
}

// Builds dialogs page by page and clicks through them, without a layer definition or the loader.
class Dialog : public UiTest {
protected:
    CCtrlCinematicDialog* Make(std::vector<int> speakers) {
        auto* d = Add<CCtrlCinematicDialog>(-512, -384, 1024, 768);
        d->m_pageCount = static_cast<int>(speakers.size());
        for (size_t i = 0; i < speakers.size(); ++i) {
            d->m_pageString[i] = 224 + static_cast<int>(i);
            d->m_pageCharacter[i] = speakers[i];
        }
        // Run after the pages are filled in, because it starts the first page and gives its
        // speaker the opening alpha of 0.1.
        d->Layout();
        return d;
    }
    // One click is two updates, press and release, so the fades also move on by 0.032 s in it.
    void Click(CCtrlCinematicDialog* d) {
        g_leftButton = BUTTON_PRESSED;
        d->Update(0.016f, 0.0f);
        g_leftButton = BUTTON_UP;
        d->Update(0.016f, 0.0f);
    }
};

TEST_F(Dialog, TwoPagesTakeAtMostFourClicksThenReportCancelOnEveryClick) {
    CCtrlCinematicDialog* d = Make({0, 2});
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[0], 0.1f);
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[2], 0.0f);
    Click(d);   // finishes the first fade
    EXPECT_EQ(d->m_page, 0);
    EXPECT_FLOAT_EQ(d->m_pageAlpha[0], 1.0f);
    Click(d);   // turns the page
    EXPECT_EQ(d->m_page, 1);
    // At least 0.1 and not exactly that, because the release update of the same click may already
    // have raised it.
    EXPECT_GE(d->m_portraitAlpha[2], 0.1f);
    EXPECT_TRUE(s_events.empty());
    Click(d);   // finishes the second fade
    EXPECT_TRUE(s_events.empty());
    Click(d);
    // A finished dialog does not close itself: the fourth and the fifth click each report a
    // cancel, which makes two events.
    Click(d);
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[0], (Event{m_layer.m_id, H("CTRL_BUT_CANCEL"), EVENT_CLICK, 0, 0}));
    // A new opening starts over.
    d->Layout();
    EXPECT_EQ(d->m_page, 0);
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[2], 0.0f);
}

TEST_F(Dialog, FadesRiseAndFallAtTwoPerSecond) {
    CCtrlCinematicDialog* d = Make({1, 0});
    d->Update(0.25f, 0.0f);
    // 0.25 s at 2 per second is 0.5. The portrait starts at 0.1 and so reaches 0.6. Another 0.5 s
    // would take both past 1, where they are capped.
    EXPECT_NEAR(d->m_pageAlpha[0], 0.5f, 1e-5);
    EXPECT_NEAR(d->m_portraitAlpha[1], 0.6f, 1e-5);
    d->Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(d->m_pageAlpha[0], 1.0f);
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[1], 1.0f);
}

TEST_F(Dialog, APagelessDialogCanStillBeClosed) {
    CCtrlCinematicDialog* d = Make({});
    Click(d);
    // With no page to fade in or turn, the very first click reports the cancel.
    ASSERT_EQ(s_events.size(), 1u);
    EXPECT_EQ(s_events[0].control, H("CTRL_BUT_CANCEL"));
    d->Render();
}

TEST_F(Dialog, ASpeakerOutsideTheThreePortraitsTouchesNoOtherMemory) {
    CCtrlCinematicDialog* d = Make({5, -1});
    // Speaker 5 is shown as portrait 0, the same replacement that the loader makes. After the turn
    // to speaker -1, portraits 1 and 2 are still untouched.
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[0], 0.1f);
    Click(d);
    Click(d);
    EXPECT_EQ(d->m_page, 1);
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[1], 0.0f);
    EXPECT_FLOAT_EQ(d->m_portraitAlpha[2], 0.0f);
}

} // namespace
} // namespace uitest
