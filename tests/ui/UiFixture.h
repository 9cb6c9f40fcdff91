// Shared fixture of the interface tests: the kit's strings, a font with known metrics, an
// interface collection built in memory with known frame boxes, a layer to hold controls, and
// recorders for the reports and sounds the controls make. g_userFolder points at a temporary
// folder, so warnings can be read back from error.log.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "media/SpriteCollection.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "base/ErrorLog.h"
#include "base/GuiEventSink.h"
#include "base/HashId.h"
#include "base/InputState.h"
#include "base/Paths.h"
#include "base/TickTable.h"
#include "base/WideText.h"
#include "ui/ControlsManager.h"
#include "ui/CtrlBase.h"

namespace uitest {

// Gives interface tests a small world of their own: global hooks and tables are pointed at
// recorders and at members of the fixture, and put back or cleared afterwards. A test builds
// animations with AddAnim, puts controls into the layer with Add, feeds them through Mouse and
// g_leftButton, and reads s_events and s_sounds. A derived fixture has to call UiTest::SetUp
// before it uses any of this. Ids are hashed from their names, so tests can compare a recorded id
// with a readable one.
inline int32_t H(const char* id) { return HashId(id, static_cast<int>(std::strlen(id))); }

// The field order follows the parameters of RecordEvent, which fills it by position. The defaulted
// comparison lets a test check a whole report at once.
struct Event {
    int layer, control, event, value, extra;
    bool operator==(const Event&) const = default;
};
// Inline variables are one instance for the whole test program, so SetUp empties them before each
// test.
inline std::vector<Event> s_events;
inline std::vector<int> s_sounds;
inline int RecordEvent(int layer, int control, int event, int value, int extra) {
    s_events.push_back({layer, control, event, value, extra});
    return 0;
}
inline void RecordSound(int sound) { s_sounds.push_back(sound); }

// Line height of the test font: RowSpacing 5 + RowHeight 20.
constexpr int kLine = 25;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and m_folder may take it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvaren-ui-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Saved before it is overwritten, so that TearDown can put the real folder back.
        WStrCopy(m_savedUserFolder, MAX_PATH_CHARS, g_userFolder);
        // mkdtemp returns a name without a trailing slash, so one is added here.
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (FromUtf8(m_folder.string()) + u"/").c_str());
        ClearErrorLog();
        // A failed ASSERT leaves SetUp and GoogleTest skips the test body, but it still calls
        // TearDown.
        ASSERT_EQ(g_stringsManager.LoadStringsXML(KitFile("strings.xml").c_str()), S_OK);
        g_pStringsManager = &g_stringsManager;
        auto font = std::make_unique<TexturedFont>();
        // RowHeight and RowSpacing must add up to kLine: 20 + 5 = 25.
        font->RowHeight = 20;
        font->RowSpacing = 5;
        font->SpaceSize = 8;
        m_fonts.m_fonts.push_back(std::move(font));
        // These globals point into the fixture object, which dies with the test. TearDown
        // therefore sets them to null again.
        g_pUIFonts = &m_fonts;
        g_pUISprites = &m_sprites;
        g_guiEventReport = &RecordEvent;
        g_uiPlaySound = &RecordSound;
        s_events.clear();
        s_sounds.clear();
        g_leftButton = BUTTON_UP;
        g_mouseX = g_mouseY = 0;
        g_mouseOutside = 0;
        m_layer.m_id = H("LAYER_ID_TEST");
        m_layer.m_alpha = 1.0f;
        ClearTicks();
    }
    void TearDown() override {
        g_guiEventReport = &OnGUIEvent;
        g_uiPlaySound = m_savedSound;
        g_pUISprites = nullptr;
        g_pUIFonts = nullptr;
        g_leftButton = BUTTON_UP;
        g_stringsManager.Release();
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUserFolder);
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    static std::u16string KitFile(const std::string& relative) {
        return FromUtf8(std::string(TOLVAREN_BIN_DIR) + "/Data/" + relative);
    }
    // Returns an empty string when no log has been written, since a stream that failed to open
    // yields no characters.
    std::string Log() const {
        std::ifstream in(m_folder / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::u16string Write(const std::string& name, const std::string& bytes) const {
        const auto path = m_folder / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return FromUtf8(path.string());
    }

    // An animation of the in-memory collection whose frame n has box boxes[n].
    int AddAnim(const char* id, const std::vector<CRectXYWH>& boxes) { return AddAnimTo(m_sprites, id, boxes); }
    // Frames live in one list shared by the whole collection and an animation keeps their indices.
    // The index is the list size before the push: in an empty collection a first animation of nine
    // frames gets 0 to 8 and a second of two gets 9 and 10.
    static int AddAnimTo(SpriteCollection& coll, const char* id, const std::vector<CRectXYWH>& boxes) {
        auto anim = std::make_unique<Animation>();
        anim->id = H(id);
        for (const CRectXYWH& box : boxes) {
            auto frame = std::make_unique<AnimationFrame>();
            frame->box = box;
            frame->bounds = box;
            anim->frames.push_back(static_cast<int32_t>(coll.m_animationFrames.size()));
            coll.m_animationFrames.push_back(std::move(frame));
        }
        anim->frameCount = static_cast<int32_t>(boxes.size());
        coll.m_animations.push_back(std::move(anim));
        return static_cast<int>(coll.m_animations.size()) - 1;
    }

    // Adds a control to the test layer, owned by it.
    template <class T> T* Add(int x, int y, int w, int h, int anim = -1) {
        auto control = std::make_unique<T>();
        control->m_owner = &m_layer;
        control->m_rect = CRectXYWH{x, y, w, h};
        control->m_animID = anim;
        // Taken before the move. The layer owns the control, and the pointer stays valid as long
        // as the layer keeps it.
        T* raw = control.get();
        m_layer.m_controls.push_back(std::move(control));
        return raw;
    }

    void Mouse(int x, int y) { m_layer.m_mouse.Set(x, y); }

    static void ClearTicks() {
        // Clears both the fired marks and the phases, so a tick from an earlier test cannot reach
        // this one.
        for (int i = 0; i < g_tickTable.count; ++i) {
            g_tickTable.fired[static_cast<size_t>(i)] = 0;
            g_tickTable.phase[static_cast<size_t>(i)] = 0.0f;
        }
    }
    // Marks a tick as fired without letting time pass. The division turns the period into a slot
    // index, which must lie within the table.
    static void FireTick(int periodMs) { g_tickTable.fired[static_cast<size_t>(periodMs / g_tickTable.periodMs)] = 1; }

    std::filesystem::path m_folder;
    char16_t m_savedUserFolder[MAX_PATH_CHARS] = {};
    // Initialised when the fixture is constructed, which is before SetUp replaces the hook.
    void (*m_savedSound)(int) = g_uiPlaySound;
    CTexturedFontsManager m_fonts;
    SpriteCollection m_sprites;
    CLayer m_layer;
};

} // namespace uitest
