// Reading and writing the ".grd" level file.
#include "board/LevelFile.h"
#include <cstdio>

namespace {

// A bounded little-endian reader: a read past the end fails instead of inventing bytes.
struct ByteCursor {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool U8(uint8_t& v) {
        // The bound is tested before the byte is touched, and a failed read leaves both v and pos
        // as they were.
        if (pos + 1 > size) return false;
        v = data[pos++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (pos + 2 > size) return false;
        // The low byte comes first: the bytes 0x2C 0x01 give 0x012C, which is 300.
        v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return true;
    }
};

std::string CellName(int x, int y) {
    char text[40];
    std::snprintf(text, sizeof text, "cell (%d, %d)", x, y);
    return text;
}

bool Fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

bool InRange(int x, int y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; }

} // namespace

int ForcedLayers(const SLevelCell& cell) {
    // A hole returns before its code is looked at, so no code can turn it into floor. Above zero
    // the code decides: a portal stored with 4 layers gives 1, while a crate stored with 4 keeps
    // 4.
    if (cell.layers == 0) return 0;
    switch (cell.code) {
    case CELL_PORTAL:
    case CELL_ITEM_A:
    case CELL_ITEM_B:
    case CELL_ITEM_C:
    case CELL_ZOOM_OUT: return 1;
    default: return cell.layers;
    }
}

// The layer test comes first because a decoration has meaning on holes alone; a parsed floor cell
// has no decoration byte in its record and keeps the default 255.
bool IsTorch(const SLevelCell& cell) { return cell.layers == 0 && cell.decoration == 18; }

bool ParseLevelFile(const uint8_t* data, size_t size, SLevelFile& out, std::string& error) {
    // This drops whatever the caller passed in. A later failure can leave the record partly
    // filled, so its contents count only when the result is true.
    out = SLevelFile{};
    if (size < LEVEL_HEADER_BYTES) return Fail(error, "header: the file is shorter than its 15-byte header");
    ByteCursor in{data, size};
    uint8_t tag, a, b, c, d;
    uint16_t reserved, sx, sy, ex, ey;
    // The size test above covers the 15 bytes read here (1 + 2 + 4 + 8), which is why these
    // results are ignored. The comma operator runs the reads from left to right, keeping the
    // fields in file order.
    in.U8(tag), in.U16(reserved), in.U8(a), in.U8(b), in.U8(c), in.U8(d);
    in.U16(sx), in.U16(sy), in.U16(ex), in.U16(ey);
    // Each side is the product of two bytes: factors 4 and 3 give 12, and the largest product,
    // 65025, still fits an int. Both limits are tested before the cells are allocated.
    const int w = a * c, h = b * d;
    if (w < 1 || h < 1) return Fail(error, "size: width or height is 0");
    if (w > LEVEL_MAX_SIDE || h > LEVEL_MAX_SIDE)
        return Fail(error, "size: " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                               std::to_string(LEVEL_MAX_SIDE) + " x " + std::to_string(LEVEL_MAX_SIDE));
    if (!InRange(sx, sy, w, h)) return Fail(error, "start cell: outside the grid");
    if (!InRange(ex, ey, w, h)) return Fail(error, "exit cell: outside the grid");
    out.width = w;
    out.height = h;
    out.startX = sx, out.startY = sy, out.exitX = ex, out.exitY = ey;
    out.cells.resize(static_cast<size_t>(w) * h);

    int torches = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            SLevelCell& cell = out.At(x, y);
            const std::string where = CellName(x, y);
            if (!in.U8(cell.layers)) return Fail(error, where + ": the cell records end early");
            if (cell.layers == 0) {
                if (!in.U8(cell.holeImage) || !in.U8(cell.holeEdges) || !in.U8(cell.decoration))
                    return Fail(error, where + ": the hole record ends early");
                if (cell.holeImage > LEVEL_MAX_HOLE_IMAGE) return Fail(error, where + ": hole image above 15");
                if (cell.holeEdges > LEVEL_MAX_HOLE_EDGES) return Fail(error, where + ": hole edge bits above 15");
                // The counter rises only when the cell is a torch, so the 30th torch passes and
                // the 31st fails.
                if (IsTorch(cell) && ++torches > LEVEL_MAX_TORCHES)
                    return Fail(error, where + ": more than 30 torches");
                continue;
            }
            // Zero was handled as a hole above, so what gets past this test is 1 to 5.
            if (cell.layers > LEVEL_MAX_LAYERS) return Fail(error, where + ": layers above " +
                                                                       std::to_string(LEVEL_MAX_LAYERS));
            if (!in.U8(cell.code)) return Fail(error, where + ": the cell code is missing");
            if (cell.code == CELL_PORTAL && (!in.U16(cell.portalX) || !in.U16(cell.portalY)))
                return Fail(error, where + ": the portal target is missing");
        }
    }
    // A read never moves the cursor beyond size, so this subtraction cannot wrap around.
    if (in.pos != size) return Fail(error, "length: " + std::to_string(size - in.pos) +
                                               " bytes follow the last cell record");

    // Targets can only be judged once every cell is known.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const SLevelCell& cell = out.At(x, y);
            if (cell.layers == 0 || cell.code != CELL_PORTAL) continue;
            const std::string where = CellName(x, y);
            // At does no bounds check of its own, so this test has to come before the lookup of
            // the target's layers.
            if (!InRange(cell.portalX, cell.portalY, w, h)) return Fail(error, where + ": portal target outside the grid");
            if (cell.portalX == x && cell.portalY == y) return Fail(error, where + ": portal targets its own cell");
            if (out.At(cell.portalX, cell.portalY).layers == 0) return Fail(error, where + ": portal target is a hole");
        }
    }
    return true;
}

// Nothing is validated here: the sides must fit one byte, the coordinates two, and cells must hold
// width times height entries in row order, or ParseLevelFile will not read the same level back.
std::vector<uint8_t> EncodeLevelFile(const SLevelFile& level) {
    std::vector<uint8_t> bytes;
    auto u8 = [&](int v) { bytes.push_back(static_cast<uint8_t>(v)); };
    // Low byte first, the order ByteCursor::U16 expects: 300 is written as 0x2C 0x01.
    auto u16 = [&](int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); };
    u8(0), u16(0), u8(level.width), u8(level.height), u8(1), u8(1);
    u16(level.startX), u16(level.startY), u16(level.exitX), u16(level.exitY);
    for (const SLevelCell& cell : level.cells) {
        u8(cell.layers);
        if (cell.layers == 0) {
            u8(cell.holeImage), u8(cell.holeEdges), u8(cell.decoration);
            continue;
        }
        u8(cell.code);
        if (cell.code == CELL_PORTAL) u16(cell.portalX), u16(cell.portalY);
    }
    return bytes;
}
