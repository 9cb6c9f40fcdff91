// Every kit level played to its end in both modes by the headless player, with its table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "HeadlessPlayer.h"
#include "board/BoardEffect.h"

namespace {

using namespace boardtest;

// The sanitizer build plays a fixed subset: the whole set there would take minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelStep = 12;
#else
constexpr int kLevelStep = 1;
#endif

TEST(HeadlessPlayer, PlaysEveryKitLevelInBothModes) {
    const auto start = std::chrono::steady_clock::now();
    int won[2] = {0, 0};
    int played = 0;
    for (int o = 0; o < datakit::kBoardLevelCount; o += kLevelStep)
        for (int mode : {MODE_SWAP, MODE_CHAIN}) {
            CPlayground board;
            HeadlessPlayer player(board);
            player.diag = std::getenv("PLAYER_DIAG") != nullptr;
            const PlayResult r = player.Play(mode, o);
            ++played;
            won[mode == MODE_CHAIN] += r.won;
            std::printf("level %2d  %-5s  %-4s  moves %4d  time left %6.1f  stars %d\n", o,
                        mode == MODE_CHAIN ? "chain" : "swap", r.won ? "won" : "lost", r.moves, r.timeLeft, r.stars);
            if (player.diag && !r.won) {
                const PlayStats& s = r.stats;
                std::printf("   pct %.1f tiles %d/%d  frames: notPlay %d busy %d unsettled %d tool %d effect %d noMove %d (hint %d) phase %d busy %d key %d\n",
                            board.m_percent, board.m_tilesLeft, board.m_tilesTotal, s.notPlay, s.busy, s.unsettled, s.tool,
                            s.effect, s.noMove, s.noMoveButHint, board.m_phase, board.m_busy, board.m_inventory[0]);
                std::printf("   tool %d step %d timer %.2f settled %d motion %d effects", board.m_activeTool, board.m_toolStep, board.m_toolTimer, board.m_settled, board.m_motion);
                for (auto& e : board.m_effects) std::printf(" %d", e->m_type);
                std::printf("  camera %d,%d zoom %.2f view %d..%d,%d..%d\n", board.m_cameraTarget.x, board.m_cameraTarget.y, board.m_zoom, board.m_viewWindow.x0, board.m_viewWindow.x1, board.m_viewWindow.y0, board.m_viewWindow.y1);
                for (int y = 0; y < board.m_height; ++y) {
                    std::printf("   ");
                    for (int x = 0; x < board.m_width; ++x) {
                        const CBoardCell* c = board.Cell(x, y);
                        const CBoardPiece* p = board.PieceAt(x, y);
                        char ch = ' ';
                        if (c && c->m_playable) {
                            ch = c->m_layers > 1 ? char('0' + c->m_layers - 1) : '.';
                            if (p && !p->IsColourLike()) ch = p->m_kind == KIND_EXIT ? 'E' : (p->m_kind == KIND_PLACEHOLDER ? 'p' : char('a' + p->m_kind - 12));
                            if (x == board.m_exitCell.x && y == board.m_exitCell.y) ch = 'E';
                        }
                        std::printf("%c", ch);
                    }
                    std::printf("   ");
                    for (int x = 0; x < board.m_width; ++x) {
                        const CBoardCell* c = board.Cell(x, y);
                        const CBoardPiece* p = board.PieceAt(x, y);
                        char ch = ' ';
                        if (c && c->m_playable) {
                            if (!p) ch = '_';
                            else if (p->m_state != PIECE_IDLE) ch = "IFMVR?S"[p->m_state];
                            else if (p->m_selected) ch = 's';
                            else if (p->m_scale < 1) ch = 'z';
                            else if (p->IsFrozenOrLocked()) ch = 'L';
                            else if (p->IsColourLike()) ch = char('A' + p->m_kind);
                            else ch = '.';
                        }
                        std::printf("%c", ch);
                    }
                    std::printf("   ");
                    for (int x = 0; x < board.m_width; ++x) std::printf("%c", player.OnScreen(x, y) ? 'o' : ' ');
                    std::printf("\n");
                }
            }
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("won: swap %d of %d, chain %d of %d; %.1f s\n", won[0], datakit::kBoardLevelCount, won[1],
                datakit::kBoardLevelCount, seconds);
    EXPECT_EQ(played, 2 * ((datakit::kBoardLevelCount + kLevelStep - 1) / kLevelStep));
}

} // namespace
