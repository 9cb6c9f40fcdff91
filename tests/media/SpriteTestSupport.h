// What the sprite, animation and texture-list tests share: a temporary folder with game-form
// paths, small fixture files, the error log read back, and a headless sprite batch.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "platform/Files.h"
#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace spritetest {

namespace fs = std::filesystem;

// A folder of its own under the system temp folder; the error log is written there too.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-sprites-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        m_root = mkdtemp(buf.data());
        const std::u16string user = GamePath(m_root) + u"\\";
        WStrCopy(g_userFolder, MAX_PATH_CHARS, user.c_str());
        ClearErrorLog();
    }
    ~TempFolder() {
        g_userFolder[0] = 0;
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const fs::path& Root() const { return m_root; }

    // The game builds paths with backslashes; the platform maps them back when opening.
    static std::u16string GamePath(const fs::path& p) {
        return plat::GamePath(p.string());
    }
    std::u16string Game(const std::string& relative) const { return GamePath(m_root / relative); }

    void WriteText(const std::string& relative, const std::string& text) const {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << text;
    }
    void WritePng(const std::string& relative, uint32_t w, uint32_t h, uint32_t argb = 0xFFFF8040u) const {
        fs::create_directories((m_root / relative).parent_path());
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
        ASSERT_TRUE(plat::WritePNG((m_root / relative).string().c_str(), px.data(), w, h));
    }
    std::string Log() const {
        std::ifstream in(m_root / "error.log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    fs::path m_root;
};

// A device without GL and the shared batch over it: draws are queued, not rendered.
class HeadlessBatch {
public:
    HeadlessBatch() : m_batch(&m_device) {
        g_pSprite = &m_batch;
        m_batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    }
    ~HeadlessBatch() {
        m_batch.End();
        g_pSprite = nullptr;
    }
    plat::Device* Device() { return &m_device; }

    // One drawn sprite as the caller asked for it: texture, source rectangle, position, colour.
    struct Drawn {
        plat::Texture* texture;
        int srcLeft, srcTop, srcRight, srcBottom;
        float x, y;
        uint32_t colour;
    };
    std::vector<Drawn> Sprites() const {
        std::vector<Drawn> out;
        for (const auto& q : m_batch.Queued()) {
            const float tw = static_cast<float>(q.texture->Width()), th = static_cast<float>(q.texture->Height());
            out.push_back(Drawn{q.texture, static_cast<int>(q.u0 * tw + 0.5f), static_cast<int>(q.v0 * th + 0.5f),
                                static_cast<int>(q.u1 * tw + 0.5f), static_cast<int>(q.v1 * th + 0.5f), q.x[0], q.y[0],
                                q.color});
        }
        return out;
    }

private:
    plat::Device m_device;
    plat::SpriteBatch m_batch;
};

} // namespace spritetest
