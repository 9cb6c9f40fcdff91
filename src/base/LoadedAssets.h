// What the loading screen's timeline loads for everyone: the four fonts of the game and the
// texture-list indices of the book's pictures.
#pragma once
#include <array>

class TexturedFont;

extern TexturedFont* g_pFontSmall;
extern TexturedFont* g_pFontMed;
extern TexturedFont* g_pFontOrange;
extern TexturedFont* g_pFontComic;
// Texture-list indices of the book: covers (twice), left page, right page, chapter picture.
extern std::array<int, 5> g_bookTextures;
