// Every text the game draws into a place, measured with the kit's own fonts and the game's own
// measuring and row-wrapping code: it fits its box (controls of interfaces.xml, dialog pages,
// hint boxes, tooltips, story boxes, the book's chapter page, the side panel's labels, the
// credits) and the screen, so nothing is cut off, runs off an edge or into the art beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideFormat.h"
#include "base/WideText.h"
#include "base/content/StringIds.h"
#include "media/SpriteCollection.h"
#include "media/StringsManager.h"
#include "media/TextLayout.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "ui/CinematicDialog.h"
#include "ui/ControlsManager.h"
#include "ui/CtrlBase.h"
#include "ui/SimpleControls.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kLayerX = 512, kLayerY = 384;   // where every dialog is opened
enum Font { SMALL, MED, ORANGE, COMIC };

struct Rect {
    int x, y, w, h;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Inside(const Rect& o) const { return x >= o.x && y >= o.y && Right() <= o.Right() && Bottom() <= o.Bottom(); }
    bool Overlaps(const Rect& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
};
constexpr Rect kScreen{0, 0, kScreenW, kScreenH};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

std::u16string Kit(const std::string& relative) { return FromUtf8(std::string(TOLVAREN_BIN_DIR) + "/Data/" + relative); }

class TextFitKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-textfit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        WStrCopy(m_savedUserFolder, MAX_PATH_CHARS, g_userFolder);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (FromUtf8(m_folder.string()) + u"/").c_str());
        ASSERT_EQ(g_stringsManager.LoadStringsXML(Kit("strings.xml").c_str()), S_OK);
        m_fonts.SetManagersPtr(&g_stringsManager);
        for (const char* name : {"fontsmall", "fontmed", "fontorange", "fontcomic"})
            ASSERT_EQ(m_fonts.AddFontXML(Kit(std::string("fonts/") + name + ".bsx").c_str(), nullptr), S_OK) << name;
        m_mgr.Init(&g_stringsManager, &m_fonts);
        ASSERT_EQ(m_mgr.LoadInterfacesXML(Kit("interfaces/interfaces.xml").c_str()), S_OK);
        ASSERT_EQ(m_menu.loadSpriteXML(Kit("interfaces/mainmenu.bsx").c_str()), S_OK);
    }
    void TearDown() override {
        m_mgr.Release();
        m_fonts.RemoveAll();
        g_pUIFonts = nullptr;
        g_pUISprites = nullptr;
        g_stringsManager.Release();
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUserFolder);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    const TexturedFont& F(int font) const { return *m_fonts.m_fonts[static_cast<size_t>(font)]; }
    static const StringEntry& Entry(int i) { return *g_stringsManager.m_entries[static_cast<size_t>(i)]; }
    static std::string Text(int i) { return ToUtf8(std::u16string(Entry(i).View())) + " (string " + std::to_string(i) + ")"; }
    // Sets the scratch string to a text the game formats at run time and returns its index.
    static int Formatted(const std::u16string& text) {
        EXPECT_EQ(g_stringsManager.SetString(kScratch, u"%s", text.c_str()), 0) << ToUtf8(text);
        return kScratch;
    }

    int Width(int font, int i) const { return F(font).MeasureString(&Entry(i)).w; }
    // The rows the game wraps string i into at width w.
    std::vector<TextRow> Rows(int font, int i, int w) const {
        std::vector<TextRow> rows;
        TextRowScanner scanner(F(font), EntryGlyphs(&Entry(i)), w);
        for (TextRow row; scanner.Next(row);) rows.push_back(row);
        return rows;
    }
    // Height of string i wrapped at w, from the first row's top to the last row's letters.
    int WrappedHeight(int font, int i, int w) const {
        const int rows = static_cast<int>(Rows(font, i, w).size());
        return rows * (F(font).RowHeight + F(font).RowSpacing) - F(font).RowSpacing;
    }
    // Wrapped at w, every row stays within w (a word too long for the box would run past it).
    void ExpectRowsWithin(int font, int i, int w) const {
        for (const TextRow& row : Rows(font, i, w)) EXPECT_LE(row.width, w) << Text(i) << " has a row wider than " << w;
    }
    // The box one line of text covers when drawn at (x, y) with the single-line flags.
    Rect LineBox(int font, int i, int x, int y, unsigned flags) const {
        const TexturedFont& f = F(font);
        const int w = Width(font, i);
        const int left = (flags & TEXT_RIGHT) ? x - w : (flags & TEXT_CENTER) ? x - w / 2 : x;
        const int rowLine = y + ((flags & TEXT_BASELINE) ? 0 : (flags & TEXT_VCENTER) ? f.RowHeight / 2 : f.RowHeight);
        return {left, rowLine - f.RowHeight, w, f.RowHeight + f.RowSpacing};
    }
    // The widest name a player can type: ten of the widest letter the name box takes.
    std::u16string WidestName(int font) const {
        char16_t widest = u'W';
        int best = 0;
        for (char16_t c : g_stringsManager.m_alphabet) {
            const bool nameLetter = (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || c >= 0xC0;
            const int idx = g_stringsManager.GetCharIdx(c);
            if (nameLetter && idx >= 0 && F(font).Advance(static_cast<uint16_t>(idx)) > best) {
                best = F(font).Advance(static_cast<uint16_t>(idx));
                widest = c;
            }
        }
        return std::u16string(10, widest);
    }
    CRectXYWH Frame(int anim, int frame) const { return m_mgr.m_sprites.GetFrameRect(anim, frame); }

    static constexpr int kScratch = STR_SCRATCH;
    CTexturedFontsManager m_fonts;
    CControlsManager m_mgr;
    SpriteCollection m_menu;
    fs::path m_folder;
    char16_t m_savedUserFolder[MAX_PATH_CHARS] = {};
};

TEST_F(TextFitKitTest, EveryControlsTextFitsItsControlItsPanelAndTheScreen) {
    int checked = 0;
    for (const auto& layer : m_mgr.m_definitions) {
        // The panel a dialog's controls must stay inside: its frame or window.
        std::vector<Rect> panels;
        for (const auto& c : layer->m_controls) {
            const CRectXYWH& r = c->m_rect;
            if (c->m_type == CT_FRAME) panels.push_back({r.x, r.y, r.w, r.h});
            if (c->m_type == CT_WINDOW) {
                const CRectXYWH b0 = Frame(c->m_animID, 0), b3 = Frame(c->m_animID, 3);
                panels.push_back({r.x + b0.x, r.y + b0.y, b0.w, r.h + b3.y + b3.h - b0.y});
            }
        }
        for (const auto& c : layer->m_controls) {
            SCOPED_TRACE("control of type " + std::to_string(c->m_type) + " in layer " + std::to_string(layer->m_id));
            const CRectXYWH& r = c->m_rect;
            Rect text{};   // where the control's text lands, in layer coordinates
            switch (c->m_type) {
            case CT_LABEL: {
                const auto* label = static_cast<const CCtrlLabel*>(c.get());
                const int font = c->m_fontID, i = c->m_stringID;
                if (label->m_textFlags & TEXT_WRAP) {
                    ExpectRowsWithin(font, i, r.w);
                    EXPECT_LE(WrappedHeight(font, i, r.w), r.h) << Text(i) << " overflows its box's height";
                    // A short message reads best unspread: its rows end where its text breaks
                    // them, so justification never opens gaps between its words.
                    for (const TextRow& row : Rows(font, i, r.w))
                        EXPECT_FALSE(row.justifiable && row.spaces >= 2) << Text(i) << " is spread to the box's width";
                } else {
                    EXPECT_LE(Width(font, i), r.w) << Text(i) << " is wider than its box";
                    EXPECT_LE(F(font).RowHeight, r.h) << Text(i);
                }
                text = {r.x, r.y, r.w, r.h};
                break;
            }
            case CT_BUTTON: {
                // Clear of the rounded ends: at most half of each end cap under the text.
                const CRectXYWH L = Frame(c->m_animID, 0), R = Frame(c->m_animID, 2);
                if (c->m_stringID >= 0) {
                    EXPECT_LE(Width(c->m_fontID, c->m_stringID), r.w - (L.w + R.w) / 2) << Text(c->m_stringID);
                }
                text = {r.x, r.y + L.y, r.w, L.h};
                break;
            }
            case CT_WINDOW: {
                const CRectXYWH b0 = Frame(c->m_animID, 0), b1 = Frame(c->m_animID, 1);
                if (c->m_stringID >= 0) {
                    EXPECT_LE(Width(c->m_fontID, c->m_stringID), b0.w - 2 * b1.w) << Text(c->m_stringID);
                }
                text = {r.x + b0.x, r.y + b0.y, b0.w, b0.h};
                break;
            }
            case CT_CHECKBOX: {
                const Rect line = LineBox(c->m_fontID, c->m_stringID, r.x + r.w + 10, r.y + r.h / 2, 0x21);
                text = {r.x, std::min(r.y, line.y), line.Right() - r.x, std::max(r.h, line.h)};
                break;
            }
            case CT_INPUTBOX: {
                // The longest name of the widest letters shows whole, unscaled, between the ends.
                const CRectXYWH b0 = Frame(c->m_animID, 0), b2 = Frame(c->m_animID, 2);
                const int i = Formatted(WidestName(c->m_fontID));
                EXPECT_LE(Width(c->m_fontID, i), r.w - b0.w - b2.w) << Text(i);
                text = {r.x, r.y, r.w, r.h};
                break;
            }
            case CT_LISTBOX: {
                const int i = Formatted(WidestName(c->m_fontID));
                EXPECT_LE(Width(c->m_fontID, i), r.w) << Text(i);
                text = {r.x, r.y, r.w, r.h};
                break;
            }
            default: continue;
            }
            ++checked;
            const Rect onScreen{text.x + kLayerX, text.y + kLayerY, text.w, text.h};
            EXPECT_TRUE(onScreen.Inside(kScreen)) << onScreen;
            if (!panels.empty() && c->m_type != CT_WINDOW) {
                EXPECT_TRUE(text.Inside(panels.front())) << text << " leaves its panel " << panels.front();
            }
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(TextFitKitTest, DialogPagesHintsAndTooltipsFitTheirBoxesAndTheScreen) {
    // Dialog pages wrap at the page width from y 300 (the librarian) or 360, over the prompt.
    constexpr int kPageWidth = 400, kPageTop = 360, kPromptTop = 768 - 25 - 20;
    for (const auto& layer : m_mgr.m_definitions)
        for (const auto& c : layer->m_controls) {
            if (c->m_type != CT_CINEMATICDIALOG) continue;
            const auto* dialog = static_cast<const CCtrlCinematicDialog*>(c.get());
            for (int p = 0; p < dialog->m_pageCount; ++p) {
                const int i = dialog->m_pageString[static_cast<size_t>(p)];
                ExpectRowsWithin(c->m_fontID, i, kPageWidth);
                EXPECT_LE(kPageTop + WrappedHeight(c->m_fontID, i, kPageWidth), kPromptTop) << Text(i);
            }
        }
    // Hint boxes: 350 pixels of text; a box away from its arrow has half the screen, less the
    // click prompt under it.
    for (int i = STR_HINT_CHAIN_INTRO; i <= STR_HINT_OBSTACLE_A; ++i) {
        ExpectRowsWithin(SMALL, i, 350);
        EXPECT_LE(WrappedHeight(SMALL, i, 350) + 15 + 20, kScreenH / 2) << Text(i);
    }
    // Tooltips: 300 wide, 50 pixels from a mouse that may stand just short of the middle.
    for (int i = STR_TIP_CORNER; i <= STR_TIP_MENU_EXIT; ++i) {
        ExpectRowsWithin(SMALL, i, 300);
        EXPECT_LE(WrappedHeight(SMALL, i, 300), kScreenH / 2 - 50) << Text(i);
    }
}

TEST_F(TextFitKitTest, StoryTextsFitTheirBoxesAboveThePrompt) {
    const Rect prompt = LineBox(SMALL, STR_CLICK_TO_CONTINUE, 512, 762, 0x12);
    const struct {
        bool intro;
        int first, count;
    } stories[] = {{true, STR_INTRO_1, 11}, {false, STR_ENDING_1, 8}};
    for (const auto& story : stories)
        for (int k = 0; k < story.count; ++k) {
            SStoryBox box{};
            ASSERT_TRUE(StoryTextBox(story.intro, k, box)) << k;
            const int i = story.first + k;
            ExpectRowsWithin(COMIC, i, box.w);
            const Rect r{box.x, box.y, box.w, WrappedHeight(COMIC, i, box.w)};
            EXPECT_TRUE(r.Inside(kScreen)) << Text(i) << " " << r;
            EXPECT_FALSE(r.Overlaps(prompt)) << Text(i) << " " << r << " covers the prompt " << prompt;
        }
    EXPECT_TRUE(prompt.Inside(kScreen)) << prompt;
}

TEST_F(TextFitKitTest, TheBooksChapterPageHoldsItsTitleAndText) {
    constexpr Rect kPage{540, 450, 345, 180};
    for (int chapter = 0; chapter < 7; ++chapter) {
        const int text = STR_CHAPTER_PAGE_1 + chapter, title = STR_CHAPTER_TITLE_1 + chapter;
        ExpectRowsWithin(COMIC, text, kPage.w);
        EXPECT_LE(WrappedHeight(COMIC, text, kPage.w), kPage.h) << Text(text);
        EXPECT_LE(Width(COMIC, title), kPage.w) << Text(title);
        EXPECT_TRUE(LineBox(ORANGE, title, 512, 740, 0x12).Inside(kScreen)) << Text(title);
    }
}

TEST_F(TextFitKitTest, SidePanelLabelsStayApartAndOnTheScreen) {
    // The top row with the longest values it shows: the last level, a score of seven digits
    // (the best default high score has seven), the full tiles gauge.
    g_stringsManager.SetString(STR_LEVEL_LABEL, u"%s %d", std::u16string(Entry(STR_LEVEL_WORD).View()).c_str(), 105);
    g_stringsManager.SetString(STR_TOTAL_SCORE, u"%d", 9999999);
    g_stringsManager.SetString(STR_TILES_LABEL, u"%s %d%%", std::u16string(Entry(STR_TILES_PREFIX).View()).c_str(), 100);
    const Rect score = LineBox(ORANGE, STR_SCORE_LABEL, 95, 33, 0x11), points = LineBox(ORANGE, STR_TOTAL_SCORE, 330, 33, 0x14);
    const Rect level = LineBox(MED, STR_LEVEL_LABEL, 530, 23, 0x12), tiles = LineBox(MED, STR_TILES_LABEL, 740, 24, 0x11);
    const Rect swap = LineBox(SMALL, STR_PANEL_SWAP, 530, 40, 0x12), chain = LineBox(SMALL, STR_PANEL_CHAIN, 530, 40, 0x12);
    const Rect items = LineBox(SMALL, STR_PANEL_ITEMS, 928, 585, 0x12);
    for (const Rect& r : {score, points, level, tiles, swap, chain, items}) EXPECT_TRUE(r.Inside(kScreen)) << r;
    EXPECT_LE(score.Right(), points.x) << "the score runs into its label";
    EXPECT_LE(points.Right(), level.x);
    EXPECT_LE(std::max(level.Right(), std::max(swap.Right(), chain.Right())), tiles.x);
    // The side column holds the items' label.
    EXPECT_GE(items.x, 860);
}

TEST_F(TextFitKitTest, CreditsLinesStayOnTheScreenAndOffTheEmblem) {
    // Each group is centred on its x, a line every 50 pixels from y 340; the first line in
    // font 1, the others in font 2; the emblem floats 10 pixels up and down round the centre.
    const struct {
        int x, first, lines;
    } groups[] = {{200, STR_CREDITS_1, 2}, {820, STR_CREDITS_3, 4}, {200, STR_CREDITS_7, 3}, {820, STR_CREDITS_10, 3},
                  {200, STR_CREDITS_13, 4}};
    const CRectXYWH e = m_menu.GetFrameRect(4, 0);
    ASSERT_GT(e.w, 0);
    const Rect emblem{512 + e.x, 384 - 10 + e.y, e.w, e.h + 20};
    for (const auto& g : groups)
        for (int line = 0; line < g.lines; ++line) {
            const int i = g.first + line;
            const Rect r = LineBox(line == 0 ? MED : ORANGE, i, g.x, 340 + 50 * line, TEXT_CENTER | TEXT_VCENTER);
            EXPECT_TRUE(r.Inside(kScreen)) << Text(i) << " " << r;
            EXPECT_FALSE(r.Overlaps(emblem)) << Text(i) << " " << r << " runs into the emblem " << emblem;
        }
}

TEST_F(TextFitKitTest, TheGreetingHoldsTheLongestName) {
    const std::u16string greeting = std::u16string(Entry(STR_GREETING_PREFIX).View()) + u" " + WidestName(MED) + u" !";
    EXPECT_TRUE(LineBox(MED, Formatted(greeting), 512, 20, 0x12).Inside(kScreen));
}

} // namespace
