// The sound list: sounds.xml read against the packed library, with its defaults, limits,
// warnings and the index shift of skipped entries.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "SoundTestFolder.h"
#include "media/SoundManager.h"
#include "platform/Files.h"
#include "base/HashId.h"
#include "sounds/VpkWriter.h"

namespace {

// Checks how LoadSoundsXML turns list entries into sound records. SetUp packs two real tones and
// one undecodable file into a library, then each test writes a list through Load and examines the
// return value, the records and the error log. A bad entry costs only itself: loading still
// returns S_OK, so the record count and the log show what was dropped. The manager is initialised
// before the library is on disk, so the library has to be found when the list is loaded.
class SoundListTest : public SoundTestFolder {
protected:
    void SetUp() override {
        SoundTestFolder::SetUp();
        ASSERT_EQ(mgr.Init(2, 44100, 16), S_OK);
        a = OggTone(0.1f, 44100, 1, 440, 21);
        c = OggTone(0.1f, 22050, 2, 330, 22);
        std::string error;
        // The forty bytes of 'j' pack without error, so junk.ogg is found in the library and fails
        // only later, when it is decoded. The two tones differ in rate and channels, which lets a
        // test tell which one a record holds.
        const auto library = datakit::sound::PackLibrary(
            {{"a.ogg", a}, {"c.ogg", c}, {"junk.ogg", std::vector<uint8_t>(40, 'j')}}, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // half-made library.
        ASSERT_FALSE(library.empty()) << error;
        Write("Data/Sounds/sounds.vpk", library);
    }
    // Only the opening root tag can be replaced; the closing tag is fixed, so a custom root must
    // still be a Sounds element. The path is kept in list because the expected log messages
    // contain it.
    HRESULT Load(const std::string& inner, const std::string& root = "<Sounds Version=\"1\">") {
        list = Write("Data/Sounds/sounds.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + root + "\n" + inner + "</Sounds>\n");
        return mgr.LoadSoundsXML(list.c_str());
    }
    static int32_t Hash(const char* text) { return HashId(text, static_cast<int>(std::strlen(text))); }

    CSoundManager mgr;
    std::vector<uint8_t> a, c;
    std::u16string list;
};

} // namespace

TEST_F(SoundListTest, AttributesTakeTheirDefaultsAndLimits) {
    struct Case { const char* attributes; int buffers; float maxVolume, pan, frequency; };
    // A missing attribute and an empty one differ: without buffers the count is 4, but buffers=""
    // gives 1, as 0 and -3 do. Volume is held to 0..1 and pan to -1..1, while values that are not
    // finite fall back to the default, so an infinite pan gives 0 and not 1.
    const Case cases[] = {
        {"", 4, 1, 0, 1},
        {"buffers=\"2\"", 2, 1, 0, 1},
        {"buffers=\"0\"", 1, 1, 0, 1},
        {"buffers=\"-3\"", 1, 1, 0, 1},
        {"buffers=\"\"", 1, 1, 0, 1},
        {"maxVolume=\"1.5\"", 4, 1, 0, 1},
        {"maxVolume=\"-1\"", 4, 0, 0, 1},
        {"maxVolume=\"0.25\"", 4, 0.25f, 0, 1},
        {"pan=\"-2\"", 4, 1, -1, 1},
        {"pan=\"0.5\"", 4, 1, 0.5f, 1},
        {"frequency=\"2\"", 4, 1, 0, 2},
        {"frequency=\"50\"", 4, 1, 0, 50},   // limited only when applied
        {"maxVolume=\"nan\" pan=\"inf\"", 4, 1, 0, 1},
    };
    std::string inner;
    // All entries share one path and one ID, yet each must give its own record, since the checks
    // below match records to cases by index.
    for (const Case& k : cases) inner += std::string("<Sound path=\"a.ogg\" ID=\"A\" group=\"sounds\" ") + k.attributes + "/>\n";
    ASSERT_EQ(Load(inner), S_OK);
    // Stops here on a wrong count, because the loop would otherwise dereference records that do
    // not exist.
    ASSERT_EQ(mgr.GetSoundCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SoundRecord& r = *mgr.GetRecord(static_cast<int>(i));
        EXPECT_EQ(r.m_bufferCount, cases[i].buffers) << cases[i].attributes;
        EXPECT_EQ(static_cast<int>(r.m_buffers.size()), cases[i].buffers) << cases[i].attributes;
        EXPECT_EQ(r.m_maxVolume, cases[i].maxVolume) << cases[i].attributes;
        EXPECT_EQ(r.m_pan, cases[i].pan) << cases[i].attributes;
        EXPECT_EQ(r.m_frequency, cases[i].frequency) << cases[i].attributes;
    }
    // Indices 10 and 11 are the cases with frequency 2 and 50. The tone is 44100 Hz, so the first
    // buffer runs at 2 * 44100 = 88200, while 50 * 44100 = 2205000 is held at 200000. Inserting a
    // case before them shifts both indices.
    uint32_t rate = 0;
    mgr.GetRecord(10)->m_buffers[0]->GetFrequency(&rate);
    EXPECT_EQ(rate, 88200u);
    mgr.GetRecord(11)->m_buffers[0]->GetFrequency(&rate);
    EXPECT_EQ(rate, 200000u);
    // Out-of-range and non-finite values are corrected silently.
    EXPECT_EQ(Log(), "");
}

TEST_F(SoundListTest, IdentifiersAndGroupsAreStoredAsHashes) {
    ASSERT_EQ(Load("<Sound path=\"a.ogg\" ID=\"SND_A\" group=\"music\"/>\n"
                   "<Sound path=\"a.ogg\" ID=\"\" group=\"MUSIC\"/>\n"
                   "<Sound path=\"a.ogg\" ID=\"SND_C\"/>\n"),
              S_OK);
    ASSERT_EQ(mgr.GetSoundCount(), 3);
    EXPECT_EQ(mgr.GetRecord(0)->m_idHash, HashId(u"SND_A", 5));
    EXPECT_EQ(mgr.GetRecord(0)->m_groupHash, Hash("music"));
    EXPECT_EQ(mgr.GetRecord(1)->m_idHash, 0);
    // "MUSIC" must hash like "music": group names ignore case.
    EXPECT_EQ(mgr.GetRecord(1)->m_groupHash, Hash("music"));
    EXPECT_EQ(mgr.GetRecord(2)->m_groupHash, 0);
    EXPECT_EQ(LogCount("Sounds XML - 0 length ID:1"), 1u);
    // Entry 2 has an ID but no group, and this is reported with the same wording as an empty ID.
    // The number is the entry's index.
    EXPECT_EQ(LogCount("Sounds XML - 0 length ID:2"), 1u);
    // A sound without a group is out of reach of the sliders.
    mgr.SetGroupVolume("music", 0.5f, false);
    EXPECT_EQ(mgr.GetRecord(1)->m_userVolume, 0.5f);
    EXPECT_EQ(mgr.GetRecord(2)->m_userVolume, 1.0f);
}

TEST_F(SoundListTest, SkippedEntriesMoveTheLaterSoundsDown) {
    ASSERT_EQ(Load("<Sound path=\"a.ogg\" ID=\"A\" group=\"sounds\"/>\n"
                   "<Sound path=\"missing.ogg\" ID=\"M\" group=\"sounds\"/>\n"
                   "<Sound path=\"junk.ogg\" ID=\"J\" group=\"sounds\"/>\n"
                   "Some text between the sounds\n"
                   "<Sound path=\"c.ogg\" ID=\"C\" group=\"sounds\"/>\n"),
              S_OK);
    ASSERT_EQ(mgr.GetSoundCount(), 2);
    // Four entries leave two records, so c.ogg lands at index 1 instead of 3. Its 22050 Hz rate
    // proves that it is c and not a second a.ogg.
    EXPECT_EQ(mgr.GetRecord(1)->m_format.samplesPerSec, 22050u);
    EXPECT_EQ(LogCount("Could not find file in library: missing.ogg"), 1u);
    // An undecodable sound is logged twice, once by AddSound and once by the list loader with its
    // name.
    EXPECT_EQ(LogCount("AddSound->Failed creating SoundBuffer!"), 1u);
    EXPECT_EQ(LogCount("Could not load sound: junk.ogg"), 1u);
    // The scratch file keeps the last sound copied out.
    EXPECT_EQ(Read("data.tmp"), c);
}

TEST_F(SoundListTest, OtherVersionsWarnButLoad) {
    ASSERT_EQ(Load("<Sound path=\"a.ogg\" ID=\"A\" group=\"sounds\"/>\n", "<Sounds Version=\"2\">"), S_OK);
    EXPECT_EQ(mgr.GetSoundCount(), 1);
    EXPECT_EQ(LogCount("Sounds XML wrong version:" + ToUtf8(list)), 1u);
}

TEST_F(SoundListTest, AListThatCannotBeReadLoadsNothing) {
    // Written directly because Load would append the closing tag; here the text ends inside the
    // Sound tag, so it is not well-formed XML.
    list = Write("Data/Sounds/sounds.xml", std::string("<Sounds Version=\"1\"><Sound path=\"a.ogg\""));
    EXPECT_EQ(mgr.LoadSoundsXML(list.c_str()), E_FAIL);
    EXPECT_EQ(LogCount("Unable to load XML:" + ToUtf8(list)), 1u);
    EXPECT_EQ(mgr.LoadSoundsXML(u"/nonexistent/sounds.xml"), E_FAIL);
    EXPECT_EQ(LogCount("Unable to load XML:/nonexistent/sounds.xml"), 1u);
    EXPECT_EQ(mgr.GetSoundCount(), 0);
}

TEST_F(SoundListTest, WithoutTheLibraryEverySoundIsReportedMissing) {
    std::filesystem::remove(m_folder / "Data" / "Sounds" / "sounds.vpk");
    ASSERT_EQ(Load("<Sound path=\"a.ogg\" ID=\"A\" group=\"sounds\"/>\n<Sound path=\"c.ogg\" ID=\"C\" group=\"sounds\"/>\n"), S_OK);
    EXPECT_EQ(mgr.GetSoundCount(), 0);
    // The prefix alone is counted, so both missing names match.
    EXPECT_EQ(LogCount("Could not find file in library:"), 2u);
}

TEST_F(SoundListTest, AScratchFileThatCannotBeWrittenIsLoggedOnce) {
    // The scratch file's place is taken by a folder: no user can write a file there.
    std::filesystem::create_directory(plat::NativePath(g_tempFilePath));
    ASSERT_EQ(Load("<Sound path=\"a.ogg\" ID=\"A\" group=\"sounds\"/>\n<Sound path=\"c.ogg\" ID=\"C\" group=\"sounds\"/>\n"),
              S_OK);
    EXPECT_EQ(mgr.GetSoundCount(), 0);
    // Both entries fail for the same reason, but the cause is logged once while each sound still
    // gets its own line.
    EXPECT_EQ(LogCount("The sound scratch file " + ToUtf8(g_tempFilePath) + " cannot be written"), 1u);
    EXPECT_EQ(LogCount("Could not load sound:"), 2u);
}
