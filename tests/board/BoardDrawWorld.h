// A real GL device with the board's two sprite collections loaded from the kit's content, and
// one board frame drawn as the frame loop draws it. Shared by the drawing tests and the
// benchmark; it restores the globals it sets.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/DrawingServices.h"
#include "base/WideText.h"
#include "base/WindowState.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "platform/Files.h"
#include "platform/HeadlessContext.h"

namespace boardtest {

inline std::u16string GamePath(const std::filesystem::path& p) {
    return plat::GamePath(p.string());
}

class BoardDrawWorld {
public:
    BoardDrawWorld(CPlayground& board, const std::filesystem::path& programFolder) : m_board(board) {
        m_context = std::make_unique<plat::HeadlessContext>();
        if (!m_context->Ok()) return;
        m_device = &m_context->GetDevice();
        InitDrawingObjects();
        CreateSpriteBatch(m_device);
        BuildOrthoMatrix();
        Set2DRenderStates(m_device);
        const std::filesystem::path data = programFolder / "Data";
        m_loaded = SUCCEEDED(board.LoadSprites(GamePath(data / "levels" / "tiles1.bsx").c_str(),
                                               GamePath(data / "interfaces" / "igminterface.bsx").c_str()));
        board.OnCreateDevice(m_device);
    }
    ~BoardDrawWorld() {
        m_board.OnDestroyDevice();
        m_board.m_tiles.Release();
        m_board.m_igmSprites.Release();
        ReleaseSpriteBatch();
    }
    BoardDrawWorld(const BoardDrawWorld&) = delete;
    BoardDrawWorld& operator=(const BoardDrawWorld&) = delete;

    bool Ok() const { return m_device != nullptr && m_loaded; }
    plat::Device& Device() { return *m_device; }

    void Draw() {
        m_device->Clear(0xFF000000, 1.0f);
        m_device->BeginScene();
        BeginFrameStates(m_device);
        m_board.Render();
        EndFrameStates(m_device);
        m_device->EndScene();
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> argb;
        m_device->ReadFramePixels(argb);
        return argb;
    }

private:
    CPlayground& m_board;
    std::unique_ptr<plat::HeadlessContext> m_context;
    plat::Device* m_device = nullptr;
    bool m_loaded = false;
};

// The level file with the most bytes beside the program, that is the largest board.
inline bool LargestLevel(const std::filesystem::path& programFolder, SLevelFile& level, int& ordinal) {
    size_t best = 0;
    for (int o = 0; o < 84; ++o) {
        const std::u16string path =
            GamePath(programFolder / "Data" / "levels" / "rect" / ("rect" + std::to_string(o) + ".grd"));
        std::vector<uint8_t> bytes;
        if (FAILED(plat::ReadWholeFile(path.c_str(), bytes)) || bytes.size() <= best) continue;
        std::string why;
        SLevelFile file;
        if (!ParseLevelFile(bytes.data(), bytes.size(), file, why)) continue;
        best = bytes.size();
        level = std::move(file);
        ordinal = o;
    }
    return best > 0;
}

// Board space straight onto the screen, shifted by (dx, dy) pixels.
inline void PlainCamera(CPlayground& b, float dx = 0, float dy = 0) {
    plat::MatrixTranslation(&b.m_worldToScreen, dx, dy, 0);
    plat::MatrixInverse(&b.m_screenToWorld, nullptr, &b.m_worldToScreen);
    b.m_zoom = 1;
}

} // namespace boardtest
