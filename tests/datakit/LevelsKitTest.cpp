// The 84 generated level files, read back with the game's own level reader and board builder
// and checked against every rule the board relies on, then searched for moves in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <set>
#include "Generators.h"
#include "base/GameRand.h"
#include "base/LevelNumbering.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "levels/LevelPlan.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty vector, not as an error.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The levels are written and parsed once for the whole suite and then only read by the tests. Each
// test builds its own boards from them, so no test depends on what another did to a board.
class LevelsKitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-levelkit-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
        ASSERT_TRUE(datakit::WriteLevels(s_root));
        for (int o = 0; o < datakit::kBoardLevelCount; ++o) {
            const auto bytes = Bytes(File(o));
            SLevelFile level;
            std::string why;
            ASSERT_TRUE(ParseLevelFile(bytes.data(), bytes.size(), level, why)) << "rect" << o << ": " << why;
            // Files are parsed in ordinal order, so s_levels[o] is the level of rect<o>. The tests
            // index by ordinal and rely on this.
            s_levels.push_back(level);
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot end the test run.
        fs::remove_all(s_root, ec);
    }
    static fs::path File(int o) { return s_root / "Data" / "levels" / "rect" / ("rect" + std::to_string(o) + ".grd"); }
    // Both random generators are seeded from the ordinal before the board is touched, so a level
    // gives the same board on each run and in whatever order the tests run; ordinal 3 uses seeds
    // 1003 and 80. The settings for the mode are applied before the level is built.
    static void Build(CPlayground& board, int mode, int o) {
        g_levelIndex = 0;
        g_random.Seed(static_cast<uint32_t>(1000 + o));
        GameSRand(static_cast<uint32_t>(77 + o));
        board.ApplyLevelSettings(mode, o);
        board.BuildLevel(s_levels[static_cast<size_t>(o)], o);
    }
    static inline fs::path s_root;
    static inline std::vector<SLevelFile> s_levels;
};

// A cell with 0 layers is a hole and its code does not count, hence the layer test first. Frozen
// and locked cells count as colour cells here.
bool IsColourCode(const SLevelCell& c) {
    return c.layers != 0 && (c.code == CELL_COLOUR || c.code == CELL_FROZEN || c.code == CELL_LOCKED);
}
// Takes the bare code, so the caller has to rule out holes first.
bool IsObjectCode(uint8_t code) {
    return code == CELL_PORTAL || code == CELL_TREASURE || code == CELL_ITEM_A || code == CELL_ITEM_B ||
           code == CELL_ITEM_C || code == CELL_ZOOM_OUT;
}
// The codes whose share of the playable cells is capped at 8 percent below.
bool IsHeavyCode(uint8_t code) {
    return code == CELL_CRATE || code == CELL_STONE || code == CELL_FIXED_CRATE || code == CELL_OBSTACLE_A ||
           code == CELL_OBSTACLE_B || code == CELL_OBSTACLE_C;
}

TEST_F(LevelsKitTest, TheSameBytesAsTheContentBesideTheProgram) {
    for (int o = 0; o < datakit::kBoardLevelCount; ++o)
        EXPECT_EQ(Bytes(File(o)), Bytes(fs::path(TOLVAREN_BIN_DIR) / "Data" / "levels" / "rect" /
                                         ("rect" + std::to_string(o) + ".grd")))
            << o;
    // Every board level of the campaign names one of these files, each once.
    std::set<int> ordinals;
    // The insert fails when two campaign levels share a file. The two checks after the loop add
    // that there are 84 different ordinals and that the highest is 83.
    for (int level = 0; level < LEVEL_COUNT; ++level)
        if (IsNormalLevel(level)) {
            EXPECT_TRUE(ordinals.insert(NormalLevelOrdinal(level)).second) << level;
        }
    EXPECT_EQ(ordinals.size(), 84u);
    EXPECT_EQ(*ordinals.rbegin(), 83);
}

TEST_F(LevelsKitTest, EveryFileKeepsTheRulesOfTheBoard) {
    for (int o = 0; o < datakit::kBoardLevelCount; ++o) {
        SCOPED_TRACE("rect" + std::to_string(o));
        const SLevelFile& L = s_levels[static_cast<size_t>(o)];
        const datakit::LevelFeatures plan = datakit::PlanLevel(o);
        // Fatal, because the checks below mean little on a smaller board.
        ASSERT_GE(L.width, 8);
        ASSERT_GE(L.height, 8);
        const SLevelCell& exit = L.At(L.exitX, L.exitY);
        EXPECT_EQ(exit.layers, 1);
        EXPECT_EQ(exit.code, CELL_COLOUR);
        EXPECT_NE(L.At(L.startX, L.startY).layers, 0);

        CPlayground board;
        // The board is built as well as the file read, because shadowed cells and the tile total
        // are known only after building.
        Build(board, MODE_CHAIN, o);
        // The board has a border, so file cell (0, 0) is board cell (1, 1). A shadowed cell is one
        // where the built board holds a placeholder instead of a piece of its own.
        auto shadowed = [&](int x, int y) { return board.PieceAt(x + 1, y + 1)->m_kind == KIND_PLACEHOLDER; };
        int total = 0, clearable = 0, playable = 0, heavy = 0, items = 0, torches = 0;
        // The exit is listed first, so the spacing rule further down covers it along with the
        // objects.
        std::vector<std::pair<int, int>> objects{{L.exitX, L.exitY}};
        for (int y = 0; y < L.height; ++y)
            for (int x = 0; x < L.width; ++x) {
                const SLevelCell& c = L.At(x, y);
                // Holes carry only picture data: two values up to 15 and a decoration that is
                // either 255 or 18, the latter counted as a torch. They add nothing to the
                // playable count.
                if (c.layers == 0) {
                    EXPECT_LE(c.holeImage, 15);
                    EXPECT_LE(c.holeEdges, 15);
                    EXPECT_TRUE(c.decoration == 255 || c.decoration == 18);
                    torches += c.decoration == 18;
                    continue;
                }
                ++playable;
                EXPECT_LE(c.layers, plan.maxLayers);
                // The bottom layer is not a tile to clear, so a cell of 2 layers counts as 1 tile.
                // The sum has to equal the board's own total, so this must keep using ForcedLayers
                // as the layer count, not the raw field.
                const int tiles = ForcedLayers(c) - 1;
                total += tiles;
                const bool exitCell = x == L.exitX && y == L.exitY;
                // Only tiles under colour cells and crates outside shadows count as clearable. The
                // exit cell is left out.
                if ((IsColourCode(c) || c.code == CELL_CRATE) && !exitCell && !shadowed(x, y)) clearable += tiles;
                heavy += IsHeavyCode(c.code);
                items += c.code == CELL_ITEM_A || c.code == CELL_ITEM_B || c.code == CELL_ITEM_C;
                if (!IsObjectCode(c.code)) continue;
                objects.push_back({x, y});
                EXPECT_FALSE(shadowed(x, y));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        const int nx = x + dx, ny = y + dy;
                        // Stops the test before At is called with a position outside the level. It
                        // also makes the rule that an object never stands on the outer rim.
                        ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < L.width && ny < L.height) << "object at the edge";
                        // All eight neighbours of an object must be playable and have a tile to
                        // clear, which 2 layers give.
                        EXPECT_GE(L.At(nx, ny).layers, 2) << "object " << x << "," << y;
                        EXPECT_FALSE(shadowed(nx, ny));
                    }
            }
        EXPECT_GE(total, 10);
        EXPECT_EQ(board.m_tilesTotal, total);
        // Whole-number division rounds the limit down: of 57 tiles, 51 must be clearable.
        EXPECT_GE(clearable, total * 9 / 10) << clearable << " of " << total;
        EXPECT_LE(items, 2);
        // At most 8 percent, kept in whole numbers: 200 playable cells allow 16 heavy ones.
        EXPECT_LE(heavy * 100, playable * 8);
        EXPECT_LE(torches, 30);
        // Torches and darkness go together in both directions: a dark level has them and a lit
        // level has none.
        EXPECT_EQ(torches > 0, plan.dark);
        if (plan.dark) {
            EXPECT_GE(torches, 2);
        }
        // The distance is the larger of the two axis gaps. Objects at (4, 4) and (6, 5) are 2
        // apart and fail, while (4, 4) and (7, 4) pass. At 3 the rings of eight neighbours no
        // longer share a cell.
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                EXPECT_GE(std::max(std::abs(objects[i].first - objects[j].first),
                                   std::abs(objects[i].second - objects[j].second)),
                          3);
        // The exit can open: its neighbours are plain colour cells outside every shadow.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const SLevelCell& c = L.At(L.exitX + dx, L.exitY + dy);
                EXPECT_TRUE(IsColourCode(c) || (dx == 0 && dy == 0));
                // The exit itself has a single layer. Its neighbours have 2, so each holds a tile
                // to clear, except on the first two levels, where they have 1.
                EXPECT_EQ(c.layers, dx == 0 && dy == 0 ? 1 : (o < 2 ? 1 : 2));
                if (dx || dy) {
                    EXPECT_FALSE(shadowed(L.exitX + dx, L.exitY + dy));
                }
            }
        // Each obstacle kind comes with its item and as one connected group.
        const uint8_t obstacles[3] = {CELL_OBSTACLE_A, CELL_OBSTACLE_B, CELL_OBSTACLE_C};
        // Same order as the obstacle codes above: index k pairs an obstacle with its item.
        const uint8_t itemCodes[3] = {CELL_ITEM_A, CELL_ITEM_B, CELL_ITEM_C};
        for (int k = 0; k < 3; ++k) {
            std::vector<std::pair<int, int>> cells;
            bool item = false;
            for (int y = 0; y < L.height; ++y)
                for (int x = 0; x < L.width; ++x) {
                    if (L.At(x, y).layers == 0) continue;
                    if (L.At(x, y).code == obstacles[k]) cells.push_back({x, y});
                    item |= L.At(x, y).code == itemCodes[k];
                }
            // An absent kind has nothing to check, and the fill below needs a first cell to start
            // from.
            if (cells.empty()) continue;
            EXPECT_TRUE(item) << "obstacle kind " << k;
            // A flood fill from one obstacle cell over kDirections. If it ends with fewer cells
            // than were collected, the group is split.
            std::set<std::pair<int, int>> seen{cells[0]};
            std::queue<std::pair<int, int>> todo;
            todo.push(cells[0]);
            while (!todo.empty()) {
                auto [x, y] = todo.front();
                todo.pop();
                for (const auto& d : kDirections) {
                    const std::pair<int, int> n{x + d.dx, y + d.dy};
                    // The set insert is tested last, so a cell is marked only if it belongs to the
                    // group and is queued only once.
                    if (std::find(cells.begin(), cells.end(), n) != cells.end() && seen.insert(n).second) todo.push(n);
                }
            }
            EXPECT_EQ(seen.size(), cells.size()) << "obstacle kind " << k;
        }
        // Every playable cell is reached from the start, by neighbours or through a portal.
        std::vector<char> reached(L.cells.size(), 0);
        std::queue<std::pair<int, int>> todo;
        todo.push({L.startX, L.startY});
        // The start is marked and counted before the loop, since visit does so only for the cells
        // it newly reaches.
        reached[static_cast<size_t>(L.startY * L.width + L.startX)] = 1;
        int count = 1;
        auto visit = [&](int x, int y) {
            // Holes and positions outside the level end the walk here, so callers may pass
            // neighbours unchecked.
            if (x < 0 || y < 0 || x >= L.width || y >= L.height || L.At(x, y).layers == 0) return;
            char& r = reached[static_cast<size_t>(y * L.width + x)];
            // Marking on entry to the queue, not on leaving it, keeps a cell from being counted
            // twice.
            if (!r) r = 1, ++count, todo.push({x, y});
        };
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) visit(x + dx, y + dy);
            // A portal leads on to its target cell in file coordinates. The link is followed from
            // this end only; the way back depends on the target's own entry.
            if (L.At(x, y).code == CELL_PORTAL) visit(L.At(x, y).portalX, L.At(x, y).portalY);
        }
        EXPECT_EQ(count, playable);
        // Colour density of every screen-sized window, and around the start.
        const int ww = std::min(13, L.width), wh = std::min(11, L.height);
        for (int y0 = 0; y0 + wh <= L.height; ++y0)
            for (int x0 = 0; x0 + ww <= L.width; ++x0) {
                int cells = 0, colours = 0;
                for (int y = y0; y < y0 + wh; ++y)
                    for (int x = x0; x < x0 + ww; ++x) {
                        cells += L.At(x, y).layers != 0;
                        colours += IsColourCode(L.At(x, y));
                    }
                // At least 55 percent of the playable cells, holes left out. A window with all 143
                // cells playable needs 79 colour cells.
                EXPECT_GE(colours * 100, cells * 55) << "window at " << x0 << "," << y0;
            }
        // Six columns and five rows before the start put it in the middle of a full 13 x 11
        // window. Near a border the window is pushed back inside: with startX 3 on a level 20
        // wide, -3 becomes 0.
        const int sx0 = std::clamp(L.startX - 6, 0, L.width - ww), sy0 = std::clamp(L.startY - 5, 0, L.height - wh);
        int startColours = 0;
        for (int y = sy0; y < sy0 + wh; ++y)
            for (int x = sx0; x < sx0 + ww; ++x) startColours += IsColourCode(L.At(x, y));
        EXPECT_GE(startColours, 40);
    }
}

// The camera opens on the start cell with its corner drawn at (384, 384); at zoom 1 the board
// shows right of the time bar (which stands along the left edge up to x 30) and left of the
// panel (x 856), below the top bar (y 50). The first view rests (the start lies where the
// camera may stay) and no other board cell it may rest on would show more playable cells whole.
TEST_F(LevelsKitTest, TheOpeningViewShowsAsMuchOfTheBoardAsTheScreenHolds) {
    for (int o = 0; o < datakit::kBoardLevelCount; ++o) {
        SCOPED_TRACE(o);
        CPlayground board;
        Build(board, MODE_SWAP, o);
        // Counts the playable cells drawn whole when the camera rests on (cx, cy).
        auto shown = [&](int cx, int cy) {
            int n = 0;
            for (int x = 0; x < board.m_width; ++x)
                for (int y = 0; y < board.m_height; ++y) {
                    // With 64 pixels to a cell, the limits below leave columns 5 to the left
                    // through 6 to the right of the camera cell and rows 5 above through 5 below,
                    // so at most 12 x 11 = 132 cells count.
                    const int sx = 64 * (x - cx) + 384, sy = 64 * (y - cy) + 384;
                    // The board's cells are indexed column first, [x][y]. A cell cut by a limit is
                    // not counted, so both of its edges are tested.
                    n += board.m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)].m_playable && sx >= 30 && sx + 64 <= 856 &&
                         sy >= 50 && sy + 64 <= 768;
                }
            return n;
        };
        const SBoardBounds& b = board.m_boardBounds;
        const CPointXY start = board.m_startCell;
        // The camera may rest one cell in from the board's bounds. The search below uses the same
        // range, so the start is compared only with places the camera could be.
        EXPECT_GE(start.x, b.minX + 1);
        EXPECT_LE(start.x, b.maxX - 1);
        EXPECT_GE(start.y, b.minY + 1);
        EXPECT_LE(start.y, b.maxY - 1);
        const int here = shown(start.x, start.y);
        for (int cy = b.minY + 1; cy <= b.maxY - 1; ++cy)
            for (int cx = b.minX + 1; cx <= b.maxX - 1; ++cx) {
                if (board.m_cells[static_cast<size_t>(cx)][static_cast<size_t>(cy)].m_playable) {
                    // A tie is fine; only a cell that shows more than the start does fails the
                    // level.
                    ASSERT_LE(shown(cx, cy), here) << "better at " << cx << "," << cy;
                }
            }
    }
}

TEST_F(LevelsKitTest, EachFeatureArrivesOnItsLevel) {
    // Holes are skipped, since their code says nothing about a feature.
    auto has = [](const SLevelFile& L, uint8_t code) {
        return std::any_of(L.cells.begin(), L.cells.end(), [&](const SLevelCell& c) { return c.layers != 0 && c.code == code; });
    };
    auto torches = [](const SLevelFile& L) {
        return std::count_if(L.cells.begin(), L.cells.end(), [](const SLevelCell& c) { return IsTorch(c); });
    };
    for (int o = 0; o < datakit::kBoardLevelCount; ++o) {
        const SLevelFile& L = s_levels[static_cast<size_t>(o)];
        const bool onScreen = L.width <= 13 && L.height <= 11;
        // An exact split, not just a limit: ordinals 0 to 13 must fit one 13 x 11 screen, and from
        // 14 on a level must be larger in at least one direction.
        EXPECT_EQ(onScreen, o < 14) << o << ": " << L.width << " x " << L.height;
        EXPECT_LE(L.width, 30);
        EXPECT_LE(L.height, 24);
    }
    EXPECT_EQ(s_levels[0].width, 10);
    EXPECT_EQ(s_levels[0].height, 8);
    struct First { int ordinal; uint8_t code; };
    // An obstacle and its item arrive on the same level (16, 26 and 36), in keeping with the rule
    // that an obstacle kind needs its item present.
    const First firsts[] = {{3, CELL_CRATE},     {4, CELL_FROZEN},     {5, CELL_LOCKED},     {6, CELL_TREASURE},
                            {12, CELL_STONE},    {13, CELL_FIXED_CRATE}, {14, CELL_ZOOM_OUT}, {16, CELL_ITEM_A},
                            {16, CELL_OBSTACLE_A}, {24, CELL_PORTAL},  {26, CELL_ITEM_B},    {26, CELL_OBSTACLE_B},
                            {36, CELL_ITEM_C},   {36, CELL_OBSTACLE_C}};
    for (const First& f : firsts) {
        EXPECT_TRUE(has(s_levels[static_cast<size_t>(f.ordinal)], f.code)) << "code " << int(f.code) << " at " << f.ordinal;
        // Checks the earlier levels too, so the listed ordinal is the first one with the feature
        // and not merely one that has it.
        for (int o = 0; o < f.ordinal; ++o) EXPECT_FALSE(has(s_levels[static_cast<size_t>(o)], f.code)) << o;
    }
    // Torches first appear on ordinal 28, in a small number of 3 to 6; the general rules allow a
    // dark level up to 30.
    EXPECT_GE(torches(s_levels[28]), 3);
    EXPECT_LE(torches(s_levels[28]), 6);
    for (int o = 0; o < 28; ++o) EXPECT_EQ(torches(s_levels[static_cast<size_t>(o)]), 0) << o;
}

TEST_F(LevelsKitTest, EveryLevelHasAMoveFromItsStartInBothModes) {
    for (int mode : {MODE_SWAP, MODE_CHAIN}) {
        for (int o = 0; o < datakit::kBoardLevelCount; ++o) {
            CPlayground board;
            // Build reseeds for the ordinal, so both modes start from the same seeds and a failure
            // can be repeated from the ordinal and mode in its message.
            Build(board, mode, o);
            // The pieces as they stand once they have grown in.
            for (int x = 0; x < board.m_width; ++x)
                for (int y = 0; y < board.m_height; ++y)
                    if (CBoardPiece* p = board.PieceAt(x, y)) p->m_scale = 1.0f;
            // Zero or less would mean a player is stuck before the first move. The search runs on
            // the untouched opening board, so it says nothing about later positions.
            EXPECT_GT(board.FindPossibleMove(), 0) << "rect" << o << " mode " << mode;
        }
    }
}

} // namespace
