// The texture list: adding with de-duplication, replacing, loading, failures and the device cycle.
#include <gtest/gtest.h>
#include "media/TextureManager.h"
#include "SpriteTestSupport.h"

using spritetest::HeadlessBatch;
using spritetest::TempFolder;

namespace {


// Exercises the texture list against small PNGs in a temporary folder and the device of a headless
// batch. Paths added before a device exists only become entries; OnCreateDevice then loads them in
// list order, while a path added with a device present is loaded at once. Entries are addressed by
// index, so the tests check that indices survive failed loads and the loss or destruction of the
// device. Each test gets a fresh fixture, so its list starts empty and its first entry has index
// 0.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.WritePng("3d/a.png", 3, 3);
        tmp.WritePng("3d/b.png", 4, 4);
    }
    // Returned by value: in a call such as AddTexture(Path(...).c_str(), ...) the string lives
    // until the full expression ends.
    std::u16string Path(const char* relative) const { return tmp.Game(relative); }
    // Members are destroyed in reverse order: the list goes before the batch whose device it was
    // given, and the folder goes last.
    TempFolder tmp;
    HeadlessBatch batch;
    CTextureManager list;
};

struct AddCase {
    const char* name;
    std::vector<std::string> paths;   // added in turn, without a device ("" = empty path)
    // Runs parallel to paths: indices[i] is what the i-th add must report, with -1 for an empty
    // path.
    std::vector<int> indices;
    size_t entries;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class TextureManagerAdd : public TextureManagerTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(TextureManagerAdd, IndicesAndEntries) {
    const AddCase& c = GetParam();
    uint32_t format = plat::FORMAT_A8R8G8B8;
    for (size_t i = 0; i < c.paths.size(); ++i) {
        // Neither a valid index nor -1, so an AddTexture that left the output untouched would be
        // noticed.
        int index = 99;
        const std::u16string path = c.paths[i].empty() ? u"" : Path(c.paths[i].c_str());
        EXPECT_EQ(list.AddTexture(path.c_str(), format, &index), S_OK);
        EXPECT_EQ(index, c.indices[i]) << i;
        format = plat::FORMAT_X8R8G8B8;   // another format does not make another entry
    }
    EXPECT_EQ(list.m_textures.size(), c.entries);
    for (const auto& entry : list.m_textures) EXPECT_EQ(entry->texture, nullptr);   // no device yet
    if (!list.m_textures.empty()) {
        // Every add after the first passed X8R8G8B8, so this also shows that a repeated path
        // leaves the first format in place.
        EXPECT_EQ(list.m_textures[0]->format, plat::FORMAT_A8R8G8B8);
    }
}

// Paths such as 3d/l.png and 3d/A.png are never written to disk; without a device nothing is read,
// so adding them still succeeds. In BookOrder the repeated first path takes no new index, so five
// adds give 0, 0, 1, 2, 3 and four entries.
INSTANTIATE_TEST_SUITE_P(
    Table, TextureManagerAdd,
    ::testing::Values(
        AddCase{"SamePathTwice", {"3d/a.png", "3d/a.png"}, {0, 0}, 1},
        AddCase{"OtherCaseIsAnotherEntry", {"3d/a.png", "3d/A.png"}, {0, 1}, 2},
        AddCase{"EmptyPath", {""}, {-1}, 0},
        AddCase{"BookOrder", {"3d/a.png", "3d/a.png", "3d/l.png", "3d/r.png", "3d/b.png"}, {0, 0, 1, 2, 3}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureManagerTest, DeviceCycleKeepsIndices) {
    int a = -1, b = -1;
    ASSERT_EQ(list.AddTexture(Path("3d/a.png").c_str(), plat::FORMAT_A8R8G8B8, &a), S_OK);
    ASSERT_EQ(list.AddTexture(Path("3d/b.png").c_str(), plat::FORMAT_A8R8G8B8, &b), S_OK);
    EXPECT_EQ(list.OnCreateDevice(batch.Device()), S_OK);
    ASSERT_NE(list.m_textures[a]->texture, nullptr);
    // The list's pictures are stretched to the power-of-two size, not padded.
    EXPECT_EQ(list.m_textures[a]->texture->Width(), 4u);
    // info keeps the file's own width of 3, although the texture is 4 wide.
    EXPECT_EQ(list.m_textures[a]->info.width, 3u);
    // Index 15 is the last pixel of the 4 x 4 texture (3 * 4 + 3), outside the 3 x 3 source.
    EXPECT_NE(list.m_textures[a]->texture->Pixels()[15], 0u);   // padding would leave the corner empty

    EXPECT_EQ(list.OnLostDevice(), S_OK);
    // Losing the device keeps the textures; only OnDestroyDevice drops them, and the entries stay
    // for the next OnCreateDevice to reload.
    EXPECT_NE(list.m_textures[a]->texture, nullptr);
    EXPECT_EQ(list.OnResetDevice(batch.Device()), S_OK);
    EXPECT_EQ(list.OnDestroyDevice(), S_OK);
    EXPECT_EQ(list.m_textures[a]->texture, nullptr);
    EXPECT_EQ(list.m_textures.size(), 2u);
    EXPECT_EQ(list.OnCreateDevice(batch.Device()), S_OK);
    EXPECT_NE(list.m_textures[a]->texture, nullptr);
    EXPECT_NE(list.m_textures[b]->texture, nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.m_textures.empty());
}

TEST_F(TextureManagerTest, ReplaceAndLoadArguments) {
    list.OnCreateDevice(batch.Device());
    int index = -1;
    ASSERT_EQ(list.AddTexture(Path("3d/a.png").c_str(), plat::FORMAT_A8R8G8B8, &index), S_OK);
    plat::Texture* loaded = list.m_textures[index]->texture.get();
    ASSERT_NE(loaded, nullptr);

    EXPECT_EQ(list.ReplaceTexture(index, Path("3d/a.png").c_str(), plat::FORMAT_X8R8G8B8), S_OK);
    EXPECT_EQ(list.m_textures[index]->texture.get(), loaded);            // not reloaded
    EXPECT_EQ(list.m_textures[index]->format, plat::FORMAT_A8R8G8B8);   // nor the format changed
    // The list holds one entry, so 1 is the first index past the end.
    EXPECT_EQ(list.ReplaceTexture(1, Path("3d/b.png").c_str(), plat::FORMAT_A8R8G8B8), E_FAIL);
    EXPECT_EQ(list.ReplaceTexture(-1, Path("3d/b.png").c_str(), plat::FORMAT_A8R8G8B8), E_FAIL);
    EXPECT_EQ(list.ReplaceTexture(index, u"", plat::FORMAT_A8R8G8B8), E_FAIL);
    EXPECT_EQ(list.LoadTexture(1), E_INVALIDARG);
    EXPECT_EQ(list.LoadTexture(-1), E_INVALIDARG);

    // A different path on a valid index loads at once, since the device is present.
    EXPECT_EQ(list.ReplaceTexture(index, Path("3d/b.png").c_str(), plat::FORMAT_A8R8G8B8), S_OK);
    EXPECT_EQ(std::u16string(list.m_textures[index]->path), Path("3d/b.png"));
    ASSERT_NE(list.m_textures[index]->texture, nullptr);
    EXPECT_EQ(list.m_textures[index]->info.width, 4u);
}

TEST_F(TextureManagerTest, FailedLoadIsKeptReportedAndTriedAgain) {
    list.OnCreateDevice(batch.Device());
    int index = -1;
    const std::u16string missing = Path("3d/back2_il.png");
    EXPECT_LT(list.AddTexture(missing.c_str(), plat::FORMAT_A8R8G8B8, &index), 0);
    // The index is handed out even though the load failed, because the entry stays in the list.
    EXPECT_EQ(index, 0);
    ASSERT_EQ(list.m_textures.size(), 1u);
    EXPECT_EQ(list.m_textures[0]->texture, nullptr);
    EXPECT_NE(tmp.Log().find("[CTextureManager::LoadTexture] D3DXCreateTextureFromFileEx"), std::string::npos);
    EXPECT_NE(tmp.Log().find(" -Could not load texture "), std::string::npos);

    // Asking again for a picture that never loaded is not answered with success.
    EXPECT_LT(list.AddTexture(missing.c_str(), plat::FORMAT_A8R8G8B8, &index), 0);
    // The path matches the entry's, but without a texture the same-path shortcut does not apply
    // and the load is tried again.
    EXPECT_LT(list.ReplaceTexture(0, missing.c_str(), plat::FORMAT_A8R8G8B8), 0);
    // Once the file is there, the retry loads it.
    std::filesystem::copy_file(tmp.Root() / "3d/b.png", tmp.Root() / "3d/back2_il.png");
    EXPECT_EQ(list.ReplaceTexture(0, missing.c_str(), plat::FORMAT_A8R8G8B8), S_OK);
    EXPECT_NE(list.m_textures[0]->texture, nullptr);
}

TEST_F(TextureManagerTest, CreateDeviceStopsAtTheFirstFailure) {
    int index = -1;
    list.AddTexture(Path("3d/a.png").c_str(), plat::FORMAT_A8R8G8B8, &index);
    list.AddTexture(Path("3d/none.png").c_str(), plat::FORMAT_A8R8G8B8, &index);
    // b.png could be loaded, so its texture staying null below shows that loading stopped at
    // none.png and did not skip past it.
    list.AddTexture(Path("3d/b.png").c_str(), plat::FORMAT_A8R8G8B8, &index);
    EXPECT_LT(list.OnCreateDevice(batch.Device()), 0);
    EXPECT_NE(list.m_textures[0]->texture, nullptr);
    EXPECT_EQ(list.m_textures[1]->texture, nullptr);
    EXPECT_EQ(list.m_textures[2]->texture, nullptr);
}

} // namespace
