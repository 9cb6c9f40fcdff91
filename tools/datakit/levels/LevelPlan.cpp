// The level generator. Every placement rule serves a rule of the board: objects need tiles on
// all eight neighbours or they are released at once; blockers stand on the bottom row so they
// cast no shadow; an obstacle kind comes as one connected group with its item.
#include "levels/LevelPlan.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "paint/KitRandom.h"

namespace datakit {
namespace {

struct Spot { int x, y; };

class Builder {
public:
    Builder(int ordinal, const LevelFeatures& f) : m_o(ordinal), m_f(f), m_rng(0x7E11A5ull + 7919ull * ordinal) {}
    SLevelFile Build();

private:
    bool Hole(int x, int y) const { return !Inside(x, y) || L.At(x, y).layers == 0; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < L.width && y < L.height; }
    void MakeHole(int x, int y) { if (Inside(x, y)) L.At(x, y).layers = 0; }
    void ChooseSize();
    void CarveHoles();
    void PlaceStartAndExit();
    void PaintTiles();
    bool Free(int x, int y, int margin) const;
    bool ObjectSpotOk(int x, int y) const;
    bool PlaceObject(uint8_t code, int xLo, int xHi);
    void PlaceObstacleGroup(uint8_t code);
    void Scatter(uint8_t code, int count, bool bottomOnly, bool plainFloor);
    void FinishHoles();
    void ChooseOpeningView();
    int Playable() const;

    int m_o;
    LevelFeatures m_f;
    KitRandom m_rng;
    SLevelFile L;
    std::vector<Spot> m_reserved;   // objects, exit, start: features keep away
    int m_bandX = -1;               // first column of the hole band a portal crosses
};

void Builder::ChooseSize() {
    const int c = m_o / 12;
    if (m_o < 14) {
        L.width = 10 + std::min(m_o, 3);
        L.height = 8 + std::min(m_o / 4, 3);
    } else {
        L.width = std::min(14 + 2 * c + m_rng.Range(0, 3), 30);
        L.height = std::min(11 + c + m_rng.Range(0, c), 24);
    }
    L.cells.assign(static_cast<size_t>(L.width) * L.height, SLevelCell{});
}

void Builder::CarveHoles() {
    if (m_o < 1) {
        MakeHole(0, 0), MakeHole(L.width - 1, 0), MakeHole(0, L.height - 1), MakeHole(L.width - 1, L.height - 1);
        return;
    }
    // Rounded corners: a triangle of holes at each corner.
    const int most = std::max(1, std::min(L.width, L.height) / 4);
    const int sizes[4] = {m_rng.Range(m_f.dark ? 2 : 1, most + 1), m_rng.Range(m_f.dark ? 2 : 0, most + 1),
                          m_rng.Range(m_f.dark ? 2 : 0, most + 1), m_rng.Range(m_f.dark ? 2 : 1, most + 1)};
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            const int rx = L.width - 1 - x, ry = L.height - 1 - y;
            if (x + y < sizes[0] || rx + y < sizes[1] || x + ry < sizes[2] || rx + ry < sizes[3]) MakeHole(x, y);
        }
    // A portal crosses a band of holes three columns wide; two rows at the bottom stay as a bridge.
    if (m_f.portal) {
        m_bandX = L.width / 2 + 1;
        for (int y = 0; y < L.height - 2; ++y)
            for (int x = m_bandX; x < m_bandX + 3; ++x) MakeHole(x, y);
    }
    // Small ponds of 2 x 2 holes inside larger boards.
    if (m_o >= 8) {
        const int ponds = L.width * L.height / 110;
        for (int i = 0, tries = 0; i < ponds && tries < 200; ++tries) {
            const int x = m_rng.Range(3, L.width - 5), y = m_rng.Range(3, L.height - 5);
            bool clear = true;
            for (int dy = -2; dy <= 3 && clear; ++dy)
                for (int dx = -2; dx <= 3 && clear; ++dx) clear = !Hole(x + dx, y + dy);
            if (!clear) continue;
            MakeHole(x, y), MakeHole(x + 1, y), MakeHole(x, y + 1), MakeHole(x + 1, y + 1);
            ++i;
        }
    }
}

void Builder::PlaceStartAndExit() {
    // The start in the middle of the first part of the board; the exit far from it.
    L.startX = m_bandX > 0 ? m_bandX / 2 : (m_o < 14 ? L.width / 2 : L.width / 3);
    L.startY = L.height / 2;
    auto around = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Hole(x + dx, y + dy)) return false;
        return true;
    };
    // Start and exit keep their neighbours: a pond never takes them.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (Inside(L.startX + dx, L.startY + dy) && std::abs(dx) + std::abs(dy) <= 2 &&
                !(m_bandX > 0 && L.startX + dx >= m_bandX && L.startX + dx < m_bandX + 3))
                L.At(L.startX + dx, L.startY + dy).layers = 1;
    int ex = m_o < 14 ? L.width - 3 : L.width - 4;
    int ey = m_o < 2 ? L.height / 2 : m_rng.Range(2, L.height - 3);
    for (int tries = 0; !around(ex, ey) && tries < 40; ++tries) ey = m_rng.Range(2, L.height - 3);
    if (!around(ex, ey))
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) L.At(ex + dx, ey + dy).layers = 1;
    L.exitX = ex, L.exitY = ey;
    m_reserved.push_back({L.startX, L.startY});
    m_reserved.push_back({ex, ey});
}

void Builder::PaintTiles() {
    // Tiles cover about sixty percent of the board in soft patches, denser around the start.
    std::vector<float> value(L.cells.size(), 0.0f);
    std::vector<float> sorted;
    const uint32_t seed = 1000u + static_cast<uint32_t>(m_o);
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            if (Hole(x, y)) continue;
            const float dx = static_cast<float>(x - L.startX), dy = static_cast<float>(y - L.startY);
            const float near = std::max(0.0f, 1.0f - (dx * dx + dy * dy) / 30.0f);
            const float v = FractalNoise(seed, x / 4.0f, y / 4.0f, 2) + 0.5f * near;
            value[static_cast<size_t>(y) * L.width + x] = v;
            sorted.push_back(v);
        }
    std::sort(sorted.begin(), sorted.end());
    const float tileCut = sorted[sorted.size() * 2 / 5];
    const float deepCut = sorted[sorted.size() * 4 / 5];
    const float deepestCut = sorted[sorted.size() * 19 / 20];
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            if (Hole(x, y)) continue;
            const float v = value[static_cast<size_t>(y) * L.width + x];
            int layers = v >= tileCut ? 2 : 1;
            if (v >= deepCut && m_f.maxLayers >= 3) layers = 3;
            if (v >= deepestCut && m_f.maxLayers >= 4) layers = 4;
            L.At(x, y).layers = static_cast<uint8_t>(layers);
        }
    // The exit: plain floor around it on the first two levels, so it shows open; a ring of
    // tiles after that, so it opens only once they are cleared.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) L.At(L.exitX + dx, L.exitY + dy).layers = m_o < 2 ? 1 : 2;
    L.At(L.exitX, L.exitY).layers = 1;
}

bool Builder::Free(int x, int y, int margin) const {
    if (Hole(x, y) || L.At(x, y).code != CELL_COLOUR) return false;
    for (const Spot& s : m_reserved)
        if (std::abs(s.x - x) <= margin && std::abs(s.y - y) <= margin) return false;
    return true;
}

bool Builder::ObjectSpotOk(int x, int y) const {
    if (x < 1 || y < 1 || x > L.width - 2 || y > L.height - 3) return false;
    for (const Spot& s : m_reserved)
        if (std::abs(s.x - x) < 4 && std::abs(s.y - y) < 4) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Hole(x + dx, y + dy) || L.At(x + dx, y + dy).code != CELL_COLOUR) return false;
    return true;
}

bool Builder::PlaceObject(uint8_t code, int xLo, int xHi) {
    for (int tries = 0; tries < 400; ++tries) {
        const int x = m_rng.Range(std::max(1, xLo), std::min(L.width - 2, xHi)), y = m_rng.Range(1, L.height - 3);
        if (!ObjectSpotOk(x, y)) continue;
        // Tiles all around, so the object waits until the player has cleared them.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                SLevelCell& c = L.At(x + dx, y + dy);
                c.layers = std::max<uint8_t>(c.layers, 2);
            }
        SLevelCell& cell = L.At(x, y);
        cell.code = code;
        cell.layers = 1;
        m_reserved.push_back({x, y});
        return true;
    }
    return false;
}

void Builder::PlaceObstacleGroup(uint8_t code) {
    // On the bottom row, where nothing lies below to be shadowed; two or three side by side.
    const int length = m_rng.Range(2, 3);
    const int y = L.height - 1;
    for (int tries = 0; tries < 200; ++tries) {
        const int x = m_rng.Range(1, L.width - 1 - length);
        bool ok = true;
        for (int i = 0; i < length && ok; ++i) ok = Free(x + i, y, 1);
        if (!ok) continue;
        for (int i = 0; i < length; ++i) {
            L.At(x + i, y).code = code;
            L.At(x + i, y).layers = 1;
            m_reserved.push_back({x + i, y});
        }
        return;
    }
}

void Builder::Scatter(uint8_t code, int count, bool bottomOnly, bool plainFloor) {
    for (int placed = 0, tries = 0; placed < count && tries < 400; ++tries) {
        int x = m_rng.Range(0, L.width - 1), y = m_rng.Range(0, L.height - 1);
        if (bottomOnly) {
            // The lowest cell of the column, or one that stands right above a hole.
            while (y + 1 < L.height && !Hole(x, y + 1)) ++y;
        }
        if (!Free(x, y, 1)) continue;
        L.At(x, y).code = code;
        if (plainFloor) L.At(x, y).layers = 1;
        m_reserved.push_back({x, y});
        ++placed;
    }
}

void Builder::FinishHoles() {
    std::vector<Spot> torchSpots;
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            if (!Hole(x, y)) continue;
            SLevelCell& c = L.At(x, y);
            c.code = 0;
            c.holeEdges = static_cast<uint8_t>((!Hole(x, y - 1) ? 1 : 0) | (!Hole(x + 1, y) ? 2 : 0) |
                                               (!Hole(x, y + 1) ? 4 : 0) | (!Hole(x - 1, y) ? 8 : 0));
            c.holeImage = static_cast<uint8_t>(1 + (x * 7 + y * 3 + m_o) % 15);
            c.decoration = 255;
            if (c.holeEdges != 0) torchSpots.push_back({x, y});
        }
    if (!m_f.dark || torchSpots.empty()) return;
    // Torches spread over the board's edge: every k-th candidate.
    const int want = std::min<int>(static_cast<int>(torchSpots.size()), 3 + m_o % 4);
    const size_t step = std::max<size_t>(1, torchSpots.size() / static_cast<size_t>(want));
    for (int i = 0; i < want; ++i) L.At(torchSpots[i * step].x, torchSpots[i * step].y).decoration = 18;
}

// The camera opens with the start cell's corner at (384, 384); at zoom 1 the board's part of
// the screen (right of the time bar, x 30..855, and below the top bar, y from 50) holds whole
// the 12 columns from 5 left of it to 6 right and the 11 rows from 5 above to 5 below. The tiles were laid out round the planned start; the
// file's start moves to where that first view holds the most of the board, among the cells the
// camera may rest on (one cell inside the board's bounds); on a tie, where the board sits best
// in the middle of the view (59 pixels right of the start's corner, 25 below), then nearest
// to the plan.
void Builder::ChooseOpeningView() {
    int minX = L.width, maxX = -1, minY = L.height, maxY = -1;
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x)
            if (!Hole(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    auto shown = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - 5; y <= cy + 5; ++y)
            for (int x = cx - 5; x <= cx + 6; ++x) n += !Hole(x, y);
        return n;
    };
    const int planX = L.startX, planY = L.startY;
    auto offCentre = [&](int cx, int cy) {
        return std::abs(32 * (minX + maxX + 1) - 64 * cx - 59) + std::abs(32 * (minY + maxY + 1) - 64 * cy - 25);
    };
    int best = -1, bestOff = 0, bestDistance = 0;
    for (int y = minY + 1; y <= maxY - 1; ++y)
        for (int x = minX + 1; x <= maxX - 1; ++x) {
            if (Hole(x, y)) continue;
            const int n = shown(x, y), off = offCentre(x, y), distance = std::abs(x - planX) + std::abs(y - planY);
            if (n > best || (n == best && (off < bestOff || (off == bestOff && distance < bestDistance)))) {
                best = n, bestOff = off, bestDistance = distance;
                L.startX = x, L.startY = y;
            }
        }
}

int Builder::Playable() const {
    int n = 0;
    for (const SLevelCell& c : L.cells) n += c.layers != 0;
    return n;
}

SLevelFile Builder::Build() {
    ChooseSize();
    CarveHoles();
    PlaceStartAndExit();
    PaintTiles();
    const int p = Playable();
    if (m_f.portal) {
        PlaceObject(CELL_PORTAL, 2, m_bandX - 3);
        // The target: the playable cell nearest the middle of the far side of the band.
        Spot target{L.width - 2, L.height / 2};
        int best = 1 << 30;
        for (int y = 1; y < L.height - 1; ++y)
            for (int x = m_bandX + 3; x < L.width - 1; ++x) {
                const int d = std::abs(x - (m_bandX + 4)) + std::abs(y - L.height / 2);
                if (!Hole(x, y) && d < best) best = d, target = {x, y};
            }
        for (SLevelCell& c : L.cells)
            if (c.layers != 0 && c.code == CELL_PORTAL) {
                c.portalX = static_cast<uint16_t>(target.x);
                c.portalY = static_cast<uint16_t>(target.y);
            }
    }
    if (m_f.treasure) PlaceObject(CELL_TREASURE, 1, L.width - 2);
    if (m_f.zoomOut) PlaceObject(CELL_ZOOM_OUT, 1, L.width - 2);
    const uint8_t items[3] = {CELL_ITEM_A, CELL_ITEM_B, CELL_ITEM_C};
    const uint8_t obstacles[3] = {CELL_OBSTACLE_A, CELL_OBSTACLE_B, CELL_OBSTACLE_C};
    const bool want[3] = {m_f.itemA, m_f.itemB, m_f.itemC};
    for (int i = 0; i < 3; ++i)
        if (want[i] && PlaceObject(items[i], 1, L.width - 2)) PlaceObstacleGroup(obstacles[i]);
    if (m_f.crates) Scatter(CELL_CRATE, std::max(2, p * 2 / 100), false, false);
    if (m_f.frozen) Scatter(CELL_FROZEN, std::max(2, p * 4 / 100), false, false);
    if (m_f.locked) Scatter(CELL_LOCKED, std::max(2, p * 2 / 100), true, false);
    if (m_f.fixedCrates) Scatter(CELL_FIXED_CRATE, std::max(1, p / 100), true, true);
    if (m_f.stones) Scatter(CELL_STONE, std::max(2, p * 2 / 100), false, true);
    FinishHoles();
    ChooseOpeningView();
    return L;
}

} // namespace

LevelFeatures PlanLevel(int o) {
    LevelFeatures f;
    f.crates = o >= 3;
    f.frozen = o >= 4;
    f.locked = o >= 5;
    f.stones = o >= 12;
    f.fixedCrates = o >= 13;
    f.maxLayers = o < 9 ? 2 : (o < 60 ? 3 : 4);
    f.treasure = o == 6 || o == 7 || (o > 8 && o % 3 == 1);
    f.zoomOut = o == 14 || (o > 14 && o % 5 == 4);
    f.itemA = o == 16 || (o > 16 && o % 2 == 0 && o < 26) || (o > 37 && o % 3 == 0);
    f.portal = o == 24 || (o > 24 && o % 3 == 0);
    f.itemB = o == 26 || (o > 26 && o % 4 == 2);
    f.dark = o >= 28 && o % 4 == 0;
    f.itemC = o == 36 || (o > 36 && o % 5 == 1);
    // At most two items, so the key always finds a free slot.
    if (f.itemA + f.itemB + f.itemC > 2) {
        if (o != 16) f.itemA = false;
    }
    return f;
}

SLevelFile GenerateLevel(int ordinal) { return Builder(ordinal, PlanLevel(ordinal)).Build(); }

}
