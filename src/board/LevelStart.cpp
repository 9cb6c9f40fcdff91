// Loading a level from its file and unloading it: the file is read and checked whole before
// anything of the board changes, then built, then the background and the music start.
#include <array>
#include <string>
#include "base/ErrorLog.h"
#include "base/LevelNumbering.h"
#include "base/Paths.h"
#include "base/SaveData.h"
#include "base/WideFormat.h"
#include "base/WideText.h"
#include "base/content/SoundIds.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "media/SoundManager.h"
#include "platform/Files.h"
#include "screens/Back.h"

HRESULT CPlayground::LoadLevel(int mode, int ordinal) {
    ApplyLevelSettings(mode, ordinal);
    char16_t path[MAX_PATH_CHARS];
    FormatW(path, MAX_PATH_CHARS, u"%s\\levels\\rect\\rect%d.grd", g_dataFolder, ordinal);
    m_tilesLeft = 0;
    std::vector<uint8_t> bytes;
    const HRESULT read = plat::ReadWholeFile(path, bytes, LEVEL_MAX_BYTES);
    if (read == E_FILETOOLARGE) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Level file refused!\n %s\n it is larger than %u bytes, more than the largest board can hold",
                    path, static_cast<unsigned>(LEVEL_MAX_BYTES));
        return E_FAIL;
    }
    if (FAILED(read)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not open level file!\n %s", path);
        return E_FAIL;
    }
    SLevelFile file;
    std::string why;
    if (!ParseLevelFile(bytes.data(), bytes.size(), file, why)) {
        const std::u16string text = FromUtf8(why);
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Level file refused!\n %s\n %s", path, text.c_str());
        return E_FAIL;
    }
    BuildLevel(file, ordinal);
    LogMissingDecorationArt();
    StartLevel(ordinal);
    m_loaded = true;
    return S_OK;
}

int CPlayground::LogMissingDecorationArt() const {
    if (!m_tiles.m_loaded) return 0;   // the drawing reports a collection that is not there at all
    // A hole's decoration d shows animation d (0 the torch-state image of the holes); one line for
    // each value the collection lacks, since the drawing then skips it on every frame.
    std::array<bool, 256> logged{};
    int missing = 0;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            const CBoardCell& cell = m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
            const int d = cell.m_decoration;
            if (cell.m_layers != 0 || d == DECORATION_NONE || d == 0 || logged[static_cast<size_t>(d)]) continue;
            if (m_tiles.GetFrameCount(d) > 0) continue;
            logged[static_cast<size_t>(d)] = true;
            ++missing;
            LogMessageA("Board art tiles1.bsx has no animation %d for the hole decoration at cell (%d, %d): such "
                        "decorations are not drawn\n",
                        d, x, y);
        }
    return missing;
}

void CPlayground::StartLevel(int ordinal) {
    g_back.SetZoom(1.0f, 0.0f, 0.0f);
    g_back.ChangeState(BACK_GAME_BACKGROUND, OrdinalChapter(ordinal), 0);
    g_pSoundManager.PlayMusic(LevelMusicTrack(ordinal));
}

// By the ordinal's parity, not the chapter's: neighbouring levels alternate their tracks.
int LevelMusicTrack(int ordinal) { return ordinal % 2 == 0 ? SND_MUSIC_LEVELS_A : SND_MUSIC_LEVELS_B; }

int CPlayground::UnloadLevel() {
    FreeEffects();
    if (!m_loaded) return 0;
    // Nothing may point into the grid once it is gone.
    m_hintLength = 0;
    m_selectionCount = 0;
    m_torchCount = 0;
    m_cells.clear();
    m_shuffleTable.clear();
    m_columnFlags.clear();
    m_width = m_height = 0;
    m_tiles.Release();
    m_igmSprites.Release();
    g_back.Release();
    m_darkness.clear();
    m_darkOverlay.clear();
    m_dark = false;
    m_loaded = false;
    g_pSoundManager.StopGroup("music", true, true);
    return 0;
}
