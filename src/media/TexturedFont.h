// Bitmap fonts: one glyph picture per font, read from a sprite-collection file with a FontData
// element, glyph i being alphabet character i of the strings file; single-line drawing, the
// box layout (TextLayout.cpp) and the manager that owns the fonts and finds them by ID.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "platform/Texture.h"

struct StringEntry;
class CStringsManager;
class CTexturedFontsManager;

// Text flags, one set of bits passed to every text-drawing call.
constexpr unsigned TEXT_CENTER = 0x02;
constexpr unsigned TEXT_RIGHT = 0x04;      // wins over TEXT_CENTER
constexpr unsigned TEXT_BASELINE = 0x10;   // wins over TEXT_VCENTER
constexpr unsigned TEXT_VCENTER = 0x20;
constexpr unsigned TEXT_WRAP = 0x40;
constexpr unsigned TEXT_CLIP = 0x80;
constexpr unsigned TEXT_JUSTIFY = 0x100;

constexpr int FONT_PATH_CHARS = 260;

// (width, height) of measured text.
struct TextExtent {
    int w = 0;
    int h = 0;
};

class TexturedFont {
public:
    TexturedFont();
    ~TexturedFont();
    TexturedFont(const TexturedFont&) = delete;
    TexturedFont& operator=(const TexturedFont&) = delete;

    HRESULT loadFontXML(const char16_t* path, CTexturedFontsManager* manager = nullptr);
    void Release();

    TextExtent MeasureString(const StringEntry* entry) const;
    int DrawString(const StringEntry* entry, int x, int y, unsigned flags, uint32_t colour);
    int DrawStringIdx(int i, int x, int y, unsigned flags, uint32_t colour);
    int DrawStringHighlight(const StringEntry* entry, int x, int y, float progress, float radius,
                            unsigned flags, uint32_t colour);
    int DrawStringHighlightIdx(int i, int x, int y, float progress, float radius, unsigned flags, uint32_t colour);
    int DrawStringFit(const StringEntry* entry, int x, int y, int maxWidth, unsigned flags, uint32_t colour);
    int DrawStringFitIdx(int i, int x, int y, int maxWidth, unsigned flags, uint32_t colour);

    // Boxes (TextLayout.cpp): string i of g_pStringsManager in (x, y, w, h).
    void DrawStringBox(int i, int x, int y, int w, int h, unsigned flags, uint32_t colour);
    void DrawStringBoxScrolled(int i, int x, int y, int w, int h, int offsetY, unsigned flags, uint32_t colour);
    TextExtent MeasureStringBox(int i, int w) const;

    // Glyph lookup shared by measuring, drawing and the box layout. A code that names no glyph
    // of this font (a space, a line break, or past the glyph count, as after a failed texture)
    // advances SpaceSize and draws nothing, so measuring and drawing always agree.
    bool HasGlyph(uint16_t code) const { return code < static_cast<uint32_t>(m_glyphCount); }
    int Advance(uint16_t code) const { return HasGlyph(code) ? m_glyphWidths[code] + LetterSpacing : SpaceSize; }
    // Queues glyph g with its source cut by the given amounts (all 0: the whole glyph).
    void DrawGlyph(uint16_t g, int x, int y, uint32_t colour, int cutLeft = 0, int cutTop = 0,
                   int cutRight = 0, int cutBottom = 0) const;

    bool m_loaded = false;
    std::unique_ptr<plat::Texture> m_texture;
    char16_t m_texturePath[FONT_PATH_CHARS] = {};
    char16_t m_filePath[FONT_PATH_CHARS] = {};
    int32_t m_glyphCount = 0;
    std::vector<int32_t> m_glyphOffsetsY;
    std::vector<plat::RectI> m_glyphRects;
    std::vector<int32_t> m_glyphWidths;
    std::vector<int32_t> m_glyphHeights;
    int32_t m_idHash = 0;
    int32_t LetterSpacing = 0;
    int32_t RowSpacing = 15;
    int32_t RowHeight = 20;
    int32_t SpaceSize = 5;

private:
    void ResetMetrics();
};

class CTexturedFontsManager {
public:
    CTexturedFontsManager() = default;
    ~CTexturedFontsManager();
    CTexturedFontsManager(const CTexturedFontsManager&) = delete;
    CTexturedFontsManager& operator=(const CTexturedFontsManager&) = delete;

    void SetManagersPtr(CStringsManager* strings);
    HRESULT AddFontXML(const char16_t* path, int* index);
    int GetFontIdx(const char* id);
    int GetFontIdxW(const char16_t* id);
    TexturedFont* GetFont(const char* id);
    TexturedFont* GetFontByIdx(int i);   // null for an index that names no font

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    void RemoveAll();

    plat::Device* m_device = nullptr;
    CStringsManager* m_stringsManager = nullptr;
    std::vector<std::unique_ptr<TexturedFont>> m_fonts;

private:
    int FindHash(int32_t hash) const;
};

extern CTexturedFontsManager g_fontsManager;
extern plat::Device* g_pFontDevice;            // the device font textures are created on
extern CStringsManager* g_pStringsManager;     // whose entries the ...Idx operations draw
