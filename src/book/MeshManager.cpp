// The mesh manager: registration by path, reading each file into its buffers, and the device
// hooks. The buffers keep their memory, so a lost device loses nothing; a destroyed one drops
// them and the next created device reads every file again.
#include "book/MeshManager.h"

#include <cstring>
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/WideText.h"
#include "platform/Files.h"

namespace {

// The longest path a record can hold, leaving one place in m_path for the terminating zero.
constexpr size_t kPathLimit = MESH_NAME_CHARS - 1;

// The location reported is this helper's own, so the log tells failures apart by the HRESULT and
// by the warning LoadMesh gave before it.
void ReportFailed(HRESULT hr) {
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
}

// The warning for a file that was opened but could not be used.
void WarnUnreadable(MeshFileError error, const SMeshRecord& mesh, unsigned flags) {
    switch (error) {
    case MeshFileError::WrongFlag:
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s\nWrong flag %x!\n", mesh.m_path,
                    flags);
        break;
    case MeshFileError::Weights:
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Mesh file contains weights!\nFailed to open mesh:\n%s",
                    mesh.m_path);
        break;
    case MeshFileError::Truncated:
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s\nThe file ends too early.\n",
                    mesh.m_path);
        break;
    case MeshFileError::TooManyFaces:
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s\nMore than %u faces!\n",
                    mesh.m_path, static_cast<unsigned>(MESH_MAX_FACES));
        break;
    case MeshFileError::IndexOutOfRange:
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s\nA face index is out of range!\n",
                    mesh.m_path);
        break;
    // Nothing to report. Without a default label, a compiler can point out an error value added
    // later but not handled here.
    case MeshFileError::None: break;
    }
}

} // namespace

// Counts and the loaded flag are cleared together with the buffers, so the record never describes
// geometry it no longer has. Name, hash and path stay, and LoadMesh needs the path to read the
// file again.
void SMeshRecord::ReleaseBuffers() {
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    m_vertexCount = m_indexCount = m_faceCount = 0;
    m_loaded = false;
}

CMeshManager::~CMeshManager() { RemoveAll(); }

// A known path returns its existing index without another load attempt, even if its earlier load
// failed. A new record stays registered when loading fails, so the caller can receive an error
// together with a valid index. Without a device the call only registers the path and returns S_OK.
HRESULT CMeshManager::AddMesh(const char16_t* path, int* index) {
    if (index) *index = -1;
    if (!path) return E_INVALIDARG;
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        // The comparison stops at the length a record can store, so paths that differ only beyond
        // that point share one record.
        if (WStrNICmpAscii(m_meshes[i]->m_path, path, kPathLimit) == 0) {
            if (index) *index = static_cast<int>(i);
            return S_OK;
        }
    }
    // Each record has its own allocation, so pointers to it stay valid when the vector grows.
    auto record = std::make_unique<SMeshRecord>();
    WStrCopy(record->m_path, MESH_NAME_CHARS, path);
    m_meshes.push_back(std::move(record));
    const int added = static_cast<int>(m_meshes.size() - 1);
    if (index) *index = added;
    if (m_pDevice) {
        const HRESULT hr = LoadMesh(added);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT CMeshManager::LoadMesh(int index) {
    // The sign is tested before the cast, so the -1 that AddMesh hands out on a null path is
    // refused here.
    if (index < 0 || static_cast<size_t>(index) >= m_meshes.size()) return E_INVALIDARG;
    SMeshRecord& mesh = *m_meshes[static_cast<size_t>(index)];
    if (!m_pDevice || mesh.m_path[0] == 0) return E_FAIL;

    std::vector<uint8_t> bytes;
    // The size limit applies while reading. Each kind of failure gets its own warning, but the
    // caller sees E_FAIL for all of them and the record keeps its previous buffers.
    const HRESULT read = plat::ReadWholeFile(mesh.m_path, bytes, MESH_MAX_FILE_BYTES);
    if (read == E_NOTFOUND) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s", mesh.m_path);
        return E_FAIL;
    }
    if (read == E_FILETOOLARGE) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Failed to open mesh:\n%s\nThe file is larger than %u bytes, more than any mesh can hold.\n",
                    mesh.m_path, static_cast<unsigned>(MESH_MAX_FILE_BYTES));
        return E_FAIL;
    }
    if (FAILED(read)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed to open mesh:\n%s\nThe file could not be read.\n",
                    mesh.m_path);
        return E_FAIL;
    }

    MeshFileData data;
    const MeshFileError error = ReadMeshFile(bytes.data(), bytes.size(), data);
    // Name and hash are taken before the error is checked, so a rejected file also updates them
    // while the old geometry stays. The forced zero bounds the strlen that feeds the hash.
    std::memcpy(mesh.m_name, data.name.data(), sizeof mesh.m_name);
    mesh.m_name[MESH_NAME_CHARS - 1] = 0;
    mesh.m_nameHash = HashId(mesh.m_name, static_cast<int>(std::strlen(mesh.m_name)));
    if (error != MeshFileError::None) {
        WarnUnreadable(error, mesh, data.flags);
        return E_FAIL;
    }

    // Only a fully read file replaces the buffers, so the record never counts faces it has no
    // buffers for.
    mesh.ReleaseBuffers();
    // Corners are not shared: every face brings three vertices of its own, so 2 faces give 6
    // vertices and the indices 0 to 5.
    const uint32_t vertices = data.faceCount * 3;
    auto vb = std::make_unique<plat::VertexBuffer>(vertices * static_cast<uint32_t>(sizeof(MeshVertex)));
    if (vertices > 0) std::memcpy(vb->Lock(), data.vertices.data(), size_t{vertices} * sizeof(MeshVertex));
    vb->Unlock();
    auto ib = std::make_unique<plat::IndexBuffer>(vertices);
    uint16_t* indices = ib->Lock();
    // The indices simply count upwards. They fit 16 bits only while there are at most 65536
    // vertices, which is 21845 whole faces.
    for (uint32_t i = 0; i < vertices; ++i) indices[i] = static_cast<uint16_t>(i);
    ib->Unlock();

    mesh.m_vertexBuffer = std::move(vb);
    mesh.m_indexBuffer = std::move(ib);
    mesh.m_vertexCount = mesh.m_indexCount = static_cast<int>(vertices);
    mesh.m_faceCount = static_cast<int>(data.faceCount);
    mesh.m_loaded = true;
    return S_OK;
}

// One bad file does not stop the others: its failure is reported, the loop goes on and the result
// is still S_OK.
HRESULT CMeshManager::OnCreateDevice(plat::Device* device) {
    m_pDevice = device;
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        const HRESULT hr = LoadMesh(static_cast<int>(i));
        if (FAILED(hr)) ReportFailed(hr);
    }
    return S_OK;
}

HRESULT CMeshManager::OnResetDevice(plat::Device* device) {
    m_pDevice = device;
    return S_OK;
}

// While the pointer is null, LoadMesh fails and AddMesh only registers.
HRESULT CMeshManager::OnLostDevice() {
    m_pDevice = nullptr;
    return S_OK;
}

HRESULT CMeshManager::OnDestroyDevice() {
    m_pDevice = nullptr;
    for (auto& mesh : m_meshes) mesh->ReleaseBuffers();
    return S_OK;
}

// Destroys the records themselves, so earlier indices and any SMeshRecord pointer held by a
// CMeshInstance must not be used afterwards.
void CMeshManager::RemoveAll() { m_meshes.clear(); }
