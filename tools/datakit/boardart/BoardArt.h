// The board's art: the cells, tiles, pieces and objects of tiles1.bsx, and the in-game display
// of igminterface.bsx. Every piece kind has a shape of its own as well as a colour.
#pragma once
#include <filesystem>
#include <string>
#include "paint/Canvas.h"

namespace datakit {

constexpr int kCell = 64;
constexpr int kPieceKinds = 10;

// The outline of a colour piece of `kind` (0..9) centred on (cx, cy) with radius r.
Shape PieceOutline(int kind, float cx, float cy, float r);
// A cut gem of `kind`, lit from the top left, filling a 64 x 64 canvas.
Canvas PaintPiece(int kind);
// The same gem painted onto `art` at any size: centred on (cx, cy) with radius r (25 on the board).
void PaintPieceAt(Canvas& art, int kind, float cx, float cy, float r);
uint32_t PieceColour(int kind);

// Data/levels/tiles1.bsx and its sheets.
bool WriteTiles(const std::filesystem::path& dataFolder, std::string& error);
// Data/interfaces/igminterface.bsx and its sheet.
bool WriteIgmInterface(const std::filesystem::path& dataFolder, std::string& error);

} // namespace datakit
