// A save that cannot be written (the folder is gone or cannot be written, the disk is full):
// the previous files stay, the player is told once per run naming the folder, and the game
// goes on. The folder is replaced by a plain file, which no user, the super-user included,
// can write into.
#include "ProfilesTestFolder.h"

#include "base/UserFileSave.h"
#include "platform/System.h"

namespace {

class SaveFailure : public ProfilesTestFolder {
protected:
    void SetUp() override {
        ProfilesTestFolder::SetUp();
        ResetSaveFailureNotice();
        plat::SetMessageBoxAnswer(plat::MsgAnswer::Ok);
    }
    void TearDown() override {
        plat::SetMessageBoxAnswer(std::nullopt);
        std::error_code ec;
        std::filesystem::remove(m_folder, ec);   // the plain file in the folder's place
        ProfilesTestFolder::TearDown();
    }
    void MakeFolderUnwritable() {
        std::filesystem::remove_all(m_folder);
        std::ofstream(m_folder) << "not a folder";
    }
};

TEST_F(SaveFailure, EveryKindOfSaveFailsAndThePlayerIsToldOnceNamingTheFolder) {
    AddUser(u"Anna", 11111);
    g_currentUser = 0;
    SaveGame();
    const int boxesBefore = plat::LastMessageBox().count;   // saves that work say nothing
    MakeFolderUnwritable();

    const struct {
        const char* what;
        void (*save)();
    } saves[] = {
        {"progress", [] { SaveGame(); }},
        {"players", [] { SaveUsers(); }},
        {"settings", [] { SaveSettings(); }},
        {"high scores", [] { SaveHighScores(); }},
    };
    for (const auto& s : saves) {
        s.save();
        EXPECT_EQ(plat::LastMessageBox().count, boxesBefore + 1) << s.what;
    }
    const plat::ShownMessageBox& box = plat::LastMessageBox();
    EXPECT_EQ(box.title, u"Progress cannot be saved");
    EXPECT_NE(box.text.find(FromUtf8(m_folder.string())), std::u16string::npos) << ToUtf8(box.text);
    EXPECT_EQ(box.icon, plat::MsgIcon::Warning);
    EXPECT_EQ(box.buttons, plat::MsgButtons::Ok);

    // A new run tells it again.
    ResetSaveFailureNotice();
    SaveSettings();
    EXPECT_EQ(plat::LastMessageBox().count, boxesBefore + 2);
}

} // namespace
