// The mesh manager and instances: registration by path, loading with and without a device,
// the refusal messages, reloading after the device is destroyed, and drawing only what loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MeshBytes.h"
#include "base/HashId.h"
#include "book/MeshManager.h"
#include "media/SpriteTestSupport.h"

namespace {

using meshtest::OneFace;

// Each test writes mesh bytes to a temporary folder, registers the path with the manager, and then
// reads the public records, the log or the device's draw counters. GoogleTest builds a new fixture
// for every test, so folder, device and manager start fresh and the first path added is record 0.
// A file is read during AddMesh only if OnCreateDevice ran before it; otherwise the read waits for
// that call.
class MeshManagerTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the manager opens it. Writing an existing name replaces its contents.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(m_folder.Root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::u16string Path(const std::string& name) const { return m_folder.Game(name); }

    // Members are destroyed in reverse order, so the manager goes while the device and the folder
    // still exist.
    spritetest::TempFolder m_folder;
    plat::Device m_device;   // no GL: draws are counted, not made
    CMeshManager m_manager;
};

TEST_F(MeshManagerTest, SamePathInAnyCaseIsOneRecordReadOnce) {
    Write("one.mesh", OneFace());
    m_manager.OnCreateDevice(&m_device);
    int first = -1, second = -1;
    ASSERT_EQ(m_manager.AddMesh(Path("one.mesh").c_str(), &first), S_OK);
    // With the file gone a second read would fail, so the S_OK below can only come from the
    // existing record.
    std::filesystem::remove(m_folder.Root() / "one.mesh");
    std::u16string shouted = Path("one.mesh");
    // "one.mesh" is 8 characters long, so only the file name changes case and the folder part
    // stays as it was.
    shouted.replace(shouted.size() - 8, 8, u"ONE.MESH");
    EXPECT_EQ(m_manager.AddMesh(shouted.c_str(), &second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_manager.m_meshes.size(), 1u);
    EXPECT_TRUE(m_manager.m_meshes[0]->m_loaded);
    EXPECT_EQ(m_manager.m_meshes[0]->m_nameHash, HashId("t", 1));
}

TEST_F(MeshManagerTest, WithoutDeviceNothingIsReadUntilOneIsCreated) {
    Write("one.mesh", OneFace());
    int index = -1;
    ASSERT_EQ(m_manager.AddMesh(Path("one.mesh").c_str(), &index), S_OK);
    EXPECT_FALSE(m_manager.m_meshes[0]->m_loaded);
    // Registering without a device succeeds, but asking for the load itself fails.
    EXPECT_EQ(m_manager.LoadMesh(index), E_FAIL);
    m_manager.OnCreateDevice(&m_device);
    const SMeshRecord& mesh = *m_manager.m_meshes[0];
    ASSERT_TRUE(mesh.m_loaded);
    EXPECT_EQ(mesh.m_faceCount, 1);
    EXPECT_EQ(mesh.m_vertexCount, 3);
    EXPECT_EQ(mesh.m_indexCount, 3);
    const uint16_t* indices = mesh.m_indexBuffer->Data();
    // The face lists its corners as 0, 2, 1 in the file, yet the buffer must run upwards, as in 0,
    // 1, 2.
    EXPECT_EQ(indices[0] + 1, indices[1]);
    EXPECT_EQ(indices[2], 2);
}

TEST_F(MeshManagerTest, DestroyAndCreateReadTheFileAgain) {
    Write("one.mesh", OneFace());
    m_manager.OnCreateDevice(&m_device);
    int index = -1;
    m_manager.AddMesh(Path("one.mesh").c_str(), &index);
    m_manager.OnLostDevice();
    EXPECT_TRUE(m_manager.m_meshes[0]->m_loaded);   // a loss keeps the buffers
    m_manager.OnDestroyDevice();
    EXPECT_FALSE(m_manager.m_meshes[0]->m_loaded);
    EXPECT_EQ(m_manager.m_meshes[0]->m_faceCount, 0);
    // The new v of 0.25 replaces the default 0.999, so the check below tells a fresh read from
    // kept data. It also shows that v arrives unflipped: 1 - v would give 0.75.
    Write("one.mesh", OneFace(0x07, 0.25f));
    m_manager.OnCreateDevice(&m_device);
    ASSERT_TRUE(m_manager.m_meshes[0]->m_loaded);
    const auto* v = reinterpret_cast<const MeshVertex*>(m_manager.m_meshes[0]->m_vertexBuffer->Data());
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
}

TEST_F(MeshManagerTest, BadFilesAreWarnedAndLeaveNoBuffers) {
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* message; };
    const std::vector<uint8_t> whole = OneFace();
    // Each file breaks one thing: 0x03 lacks bit 0x04 of the default flags, the weights byte is 2,
    // position 9 is asked of three, and 60 of 110 bytes end right after the normal, before the
    // texture coordinate count.
    const Case cases[] = {
        {"flags.mesh", OneFace(0x03), "Wrong flag 3!"},
        {"weights.mesh", OneFace(0x07, 0.999f, 2), "Mesh file contains weights!"},
        {"index.mesh", OneFace(0x07, 0.999f, 0, 9), "out of range"},
        {"short.mesh", std::vector<uint8_t>(whole.begin(), whole.begin() + 60), "ends too early"},
    };
    m_manager.OnCreateDevice(&m_device);
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        int index = -1;
        EXPECT_EQ(m_manager.AddMesh(Path(c.name).c_str(), &index), E_FAIL) << c.name;
        // A refused file still keeps its record and index. The test must stop here on -1, which
        // would turn into a huge subscript.
        ASSERT_GE(index, 0);
        const SMeshRecord& mesh = *m_manager.m_meshes[static_cast<size_t>(index)];
        EXPECT_FALSE(mesh.m_loaded);
        EXPECT_FALSE(mesh.m_vertexBuffer);
        EXPECT_EQ(mesh.m_faceCount, 0);
        EXPECT_NE(m_folder.Log().find(c.message), std::string::npos) << c.name << "\n" << m_folder.Log();
    }
    int missing = -1;
    EXPECT_EQ(m_manager.AddMesh(Path("none.mesh").c_str(), &missing), E_FAIL);
    EXPECT_NE(m_folder.Log().find("Failed to open mesh:"), std::string::npos);
}

TEST_F(MeshManagerTest, AFileLargerThanAnyMeshSaysSoAndIsNotRead) {
    // Sparse: the size alone must refuse it.
    Write("huge.mesh", OneFace());
    // The leading bytes are still a whole mesh, so only the length, one byte over the limit, can
    // cause the refusal.
    std::filesystem::resize_file(m_folder.Root() / "huge.mesh", MESH_MAX_FILE_BYTES + 1);
    m_manager.OnCreateDevice(&m_device);
    int index = -1;
    EXPECT_EQ(m_manager.AddMesh(Path("huge.mesh").c_str(), &index), E_FAIL);
    const std::string log = m_folder.Log();
    EXPECT_NE(log.find("larger than 67108864 bytes"), std::string::npos) << log;
    EXPECT_EQ(log.find("ends too early"), std::string::npos) << log;
}

TEST_F(MeshManagerTest, InstancesDrawOnlyLoadedMeshes) {
    Write("one.mesh", OneFace());
    Write("bad.mesh", OneFace(0x01));
    m_manager.OnCreateDevice(&m_device);
    int good = -1, bad = -1;
    m_manager.AddMesh(Path("one.mesh").c_str(), &good);
    m_manager.AddMesh(Path("bad.mesh").c_str(), &bad);
    // The device pointer is static, shared by all instances. It has to be cleared at the end, or
    // it would outlive this fixture's device.
    CMeshInstance::SetDevice(&m_device);
    CMeshInstance none, broken, drawn;
    broken.SetMesh(m_manager.m_meshes[static_cast<size_t>(bad)].get());
    drawn.SetMesh(m_manager.m_meshes[static_cast<size_t>(good)].get());
    EXPECT_EQ(none.m_kind, MESH_KIND_NONE);
    none.Render();
    broken.Render();
    EXPECT_EQ(m_device.DrawCallCount(), 0u);
    drawn.Render();
    EXPECT_EQ(m_device.DrawCallCount(), 1u);
    EXPECT_EQ(m_device.PrimitiveCount(), 1u);
    // This frees the buffers but keeps the records, so the pointer held by the instance stays
    // valid.
    m_manager.OnDestroyDevice();
    drawn.Render();   // its buffers are gone: nothing is drawn, nothing is read
    EXPECT_EQ(m_device.DrawCallCount(), 1u);
    CMeshInstance::SetDevice(nullptr);
}

} // namespace
