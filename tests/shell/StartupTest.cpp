// Start-up: where the player's files go, the start-up initialisation with and without the
// strings file, the stop-at-first-failure rule of the device hooks and the order in which the
// four device events reach the eight objects that own device resources.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StartupTestFolder.h"
#include "base/DrawingServices.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "media/ParticleManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"
#include "platform/GfxDevice.h"
#include "screens/Back.h"
#include "shell/Startup.h"
#include "ui/ControlsManager.h"

namespace {

struct FolderCase {
    const char* name;
    // Prepares the root and returns the user data folder to point XDG_DATA_HOME at.
    fs::path (*prepare)(const fs::path& root);
    bool expectFallback;
};

const FolderCase kFolderCases[] = {
    // A fresh account may lack even the data folder itself: every level is made.
    {"MissingBaseLevels", [](const fs::path& root) { return root / "home" / "share"; }, false},
    {"LevelsAlreadyThere",
     [](const fs::path& root) {
         fs::create_directories(root / "share" / "Brenvik" / "Tolvaren");
         return root / "share";
     },
     false},
    // Nothing can be made below a plain file: the files go beside the program.
    {"BaseUnderAFile",
     [](const fs::path& root) {
         std::ofstream(root / "blocker") << "x";
         return root / "blocker" / "share";
     },
     true},
    // "Brenvik" exists as a file, so the second level cannot be made.
    {"VendorLevelIsAFile",
     [](const fs::path& root) {
         fs::create_directories(root / "share");
         std::ofstream(root / "share" / "Brenvik") << "x";
         return root / "share";
     },
     true},
};

class UserFolderTest : public StartupTestFolder, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UserFolderTest, PerUserFolderOrProgramFallback) {
    const fs::path base = GetParam().prepare(m_root);
    SetDataHome(base);
    BuildUserFolder();

    const fs::path expected = GetParam().expectFallback ? m_root / "program" / "UserData"
                                                       : base / "Brenvik" / "Tolvaren";
    EXPECT_EQ(std::u16string(g_userFolder), GameFolder(expected));
    EXPECT_TRUE(fs::is_directory(expected));
    if (GetParam().expectFallback) {
        EXPECT_FALSE(fs::exists(base / "Brenvik" / "Tolvaren"));
    }

    BuildDataPaths();
    EXPECT_EQ(std::u16string(g_tempFilePath), GameFolder(expected) + u"data.tmp");
    EXPECT_EQ(std::u16string(g_dataFolder), GameFolder(m_root / "program") + u"Data");
}

INSTANTIATE_TEST_SUITE_P(Folders, UserFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class InitAppTest : public StartupTestFolder {};

TEST_F(InitAppTest, CleanStartEmptiesTheLogAndSetsTheVersionString) {
    SetExeFolder(TOLVAREN_BIN_DIR);   // the generated Data/ lies beside the program
    BuildUserFolder();
    BuildDataPaths();
    std::ofstream(UserFolder() / "error.log") << "left over from the last run\n";

    ASSERT_EQ(InitApp(), S_OK);

    EXPECT_TRUE(fs::exists(UserFolder() / "error.log"));
    EXPECT_EQ(ReadText(UserFolder() / "error.log"), "");
    EXPECT_FALSE(plat::QuitPosted());
    ASSERT_GT(g_stringsManager.m_entries.size(), 75u);
    EXPECT_EQ(g_stringsManager.m_entries[75]->View(), u"v2.0.30");
    EXPECT_FALSE(g_stringsManager.m_entries[0]->View().empty());   // the window's title
}

TEST_F(InitAppTest, MissingStringsFileIsCritical) {
    BuildUserFolder();
    BuildDataPaths();   // the program folder has no Data/

    ASSERT_EQ(InitApp(), S_OK);

    EXPECT_TRUE(plat::QuitPosted());
    EXPECT_EQ(plat::QuitValue(), -2);
    EXPECT_NE(plat::LastMessageBox().text.find(u"Critical Error! Failed loading strings XML."), std::u16string::npos);
    const std::string log = ReadText(UserFolder() / "error.log");
    EXPECT_NE(log.find("Critical Error! Failed loading strings XML."), std::string::npos) << log;
    EXPECT_NE(log.find("CRITICAL ERROR in"), std::string::npos) << log;
}

struct HookCase {
    const char* name;
    int failAt;                      // index of the failing hook, -1 for none
    std::vector<int> expectedCalls;
};

const HookCase kHookCases[] = {
    {"AllSucceed", -1, {0, 1, 2}},
    {"FirstFails", 0, {0}},
    {"MiddleFails", 1, {0, 1}},
};

class DeviceHooksTest : public StartupTestFolder, public ::testing::WithParamInterface<HookCase> {};

TEST_P(DeviceHooksTest, RunInOrderAndStopAtTheFirstFailure) {
    BuildUserFolder();
    std::vector<int> calls;
    auto hook = [&](int i) {
        return [&calls, i, failAt = GetParam().failAt]() -> HRESULT {
            calls.push_back(i);
            return i == failAt ? E_INVALIDARG : S_OK;
        };
    };

    const HRESULT hr = RunDeviceHooks({hook(0), hook(1), hook(2)});

    EXPECT_EQ(calls, GetParam().expectedCalls);
    if (GetParam().failAt < 0) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_FALSE(plat::QuitPosted());
    } else {
        EXPECT_EQ(hr, E_INVALIDARG);
        EXPECT_EQ(plat::QuitValue(), -2);
        EXPECT_NE(plat::LastMessageBox().text.find(u"FAILED(hr) HRESULT=80070057"), std::u16string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, DeviceHooksTest, ::testing::ValuesIn(kHookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The objects in the order of the game's globals that own device resources; a device event
// reaches all eight in this order, whichever event it is.
std::vector<const void*> s_reached;
void NoteReached(const void* object) { s_reached.push_back(object); }

std::vector<std::string> Names(const std::vector<const void*>& objects) {
    const std::pair<const void*, const char*> known[] = {
        {&g_textureManager, "g_textureManager"}, {&g_controlsManager, "g_controlsManager"},
        {&g_fontsManager, "g_fontsManager"},     {&g_particleManager, "g_particleManager"},
        {&g_back, "g_back"},                     {&g_playground, "g_playground"},
        {&g_interlevel, "g_interlevel"},         {&g_meshManager, "g_meshManager"},
    };
    std::vector<std::string> names;
    for (const void* object : objects) {
        std::string name = "an unknown object";
        for (const auto& [address, knownName] : known)
            if (address == object) name = knownName;
        names.push_back(name);
    }
    return names;
}

class DeviceEventOrderTest : public StartupTestFolder {
protected:
    void SetUp() override {
        StartupTestFolder::SetUp();
        BuildUserFolder();   // so a report would land in the temporary folder
        InitDrawingObjects();
        SetDeviceHookObserver(NoteReached);
    }
    void TearDown() override {
        SetDeviceHookObserver(nullptr);
        OnLostDevice();
        OnDestroyDevice();
        StartupTestFolder::TearDown();
    }
    plat::Device m_device;
};

TEST_F(DeviceEventOrderTest, EachOfTheFourEventsReachesTheEightObjectsInTheFixedOrder) {
    const std::vector<std::string> order = {"g_textureManager", "g_controlsManager", "g_fontsManager",
                                            "g_particleManager", "g_back",           "g_playground",
                                            "g_interlevel",      "g_meshManager"};
    struct Event {
        const char* name;
        std::function<void(plat::Device*)> fire;
    };
    const Event events[] = {
        {"created", [](plat::Device* d) { EXPECT_EQ(OnCreateDevice(d), S_OK); }},
        {"reset", [](plat::Device* d) { EXPECT_EQ(OnResetDevice(d), S_OK); }},
        {"lost", [](plat::Device*) { OnLostDevice(); }},
        {"reset again", [](plat::Device* d) { EXPECT_EQ(OnResetDevice(d), S_OK); }},
        {"lost again", [](plat::Device*) { OnLostDevice(); }},
        {"destroyed", [](plat::Device*) { OnDestroyDevice(); }},
    };
    for (const Event& event : events) {
        s_reached.clear();
        event.fire(&m_device);
        EXPECT_EQ(Names(s_reached), order) << "device " << event.name;
    }
}

} // namespace
