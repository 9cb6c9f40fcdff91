// The particles a removed piece leaves behind, one recipe per kind of debris.
#pragma once

struct CBoardPiece;

enum class Debris { Tile, Ice, Lock, Stone, Crate, FlyOff, Coins, ObstacleA, ObstacleB, ObstacleC };

// count particles of the recipe for the piece; layersBefore is the cell's layers before a tile
// piece broke (it picks the tile art's frames).
void AddPieceDebris(Debris recipe, const CBoardPiece& piece, int count, int layersBefore = 2);
// The sparkle of lit torches, waiting objects and the open exit.
void AddSparkle(float x, float y, float scaleLo, float scaleHi, float spin);
