// Bitmap fonts: loading the font file, measuring and drawing one line (plain, with a glint
// sweep, scaled to fit), and the fonts manager with its device hooks.
#include "base/XmlFile.h"
#include "media/TexturedFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "media/StringsManager.h"
#include "media/TextLayout.h"
#include "platform/Files.h"
#include "platform/GfxMath.h"
#include "platform/SpriteBatch.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/Paths.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

// Turns a sprite-collection XML into parallel per-glyph tables and one texture, then draws text by
// walking a string's glyph codes with a pen that moves by each code's advance. Drawing and
// alignment share the same glyph lookup and advance rule, so a code without a glyph moves the pen
// and draws nothing. The manager owns the fonts and publishes its device and strings manager
// through two globals, which the fonts read while loading and drawing. It needs its strings
// manager set before a font is added. Textures come and go with the device, while the glyph tables
// and the texture path stay for rebuilding them.
plat::Device* g_pFontDevice = nullptr;
CStringsManager* g_pStringsManager = nullptr;

namespace {

constexpr size_t kIdChars = 259;
// Glyphs are cut from one picture, and no picture is larger than the decoders accept; spacings
// are a few pixels. Bounds like these keep every sum the layout makes over a 5000-unit string
// far from overflowing.
constexpr int kMaxGlyphCoordinate = 4096;
// With this bound, 5000 codes of at most 4096 + 4096 units each add up to 40,960,000, well within
// 32 bits.
constexpr int kMaxMetric = 4096;

// The attribute when it lies in lo .. hi; otherwise a warning, and ok turns false.
int CheckedNumber(const pugi::xml_node& node, const char* attribute, int fallback, int lo, int hi,
                  const char16_t* path, bool& ok) {
    const pugi::xml_attribute a = node.attribute(attribute);
    // A missing attribute is no error: the fallback stands and ok keeps its value.
    if (!a) return fallback;
    // Read wide, so a number beyond 32 bits is seen as such and not as the parser's saturation.
    const long long value = a.as_llong(0);
    if (value >= lo && value <= hi) return static_cast<int>(value);
    // The caller passes one ok for the whole file, so the first bad number is reported and later
    // ones stay quiet.
    if (ok)
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Font XML: %S=%lld is outside %d .. %d:%s\n", attribute,
                    value, lo, hi, path);
    ok = false;
    // Parsing goes on with the fallback; the caller must test ok before it uses the result.
    return fallback;
}

// Element children only: comments and stray text between items are not items.
template <typename F>
void ForEachElement(const pugi::xml_node& list, F&& f) {
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element) f(item);
}

plat::Matrix Identity() {
    plat::Matrix m;
    plat::MatrixIdentity(&m);
    return m;
}

} // namespace

// The span is a view into the entry, so it must not outlive it. A null entry, missing glyphs or a
// length of zero or less give an empty span, which callers can loop over without further checks.
std::span<const uint16_t> EntryGlyphs(const StringEntry* entry) {
    if (!entry || !entry->glyphs || entry->length <= 0) return {};
    return {entry->glyphs.get(), static_cast<size_t>(entry->length)};
}

// Null stands for a missing strings manager, an index out of range or an empty slot. The Idx
// methods pass it straight on, and drawing a null entry returns 0. The sign is tested before the
// cast, which would turn -1 into a huge index.
const StringEntry* FontStringEntry(int i) {
    if (!g_pStringsManager || i < 0 || static_cast<size_t>(i) >= g_pStringsManager->m_entries.size()) return nullptr;
    return g_pStringsManager->m_entries[static_cast<size_t>(i)].get();
}

// ---------------------------------------------------------------------------------------------
// TexturedFont

TexturedFont::TexturedFont() = default;

TexturedFont::~TexturedFont() { Release(); }

// These values match the header's initialisers. A reload needs them, because loadFontXML uses the
// current metrics as fallbacks and would otherwise carry over those of the previous file.
void TexturedFont::ResetMetrics() {
    m_idHash = 0;
    LetterSpacing = 0;
    RowSpacing = 15;
    RowHeight = 20;
    SpaceSize = 5;
}

// Leaves the font empty but usable: the metrics and the ID hash stay, so measuring still works
// with SpaceSize for every code. With m_loaded false, OnCreateDevice passes the font over.
void TexturedFont::Release() {
    m_texture.reset();
    // The glyph count goes with the tables: a font released after a failed texture may still be
    // drawn before the quit is handled, and must then read nothing.
    m_glyphCount = 0;
    m_glyphOffsetsY.clear();
    m_glyphRects.clear();
    m_glyphWidths.clear();
    m_glyphHeights.clear();
    m_loaded = false;
    m_texturePath[0] = 0;
    m_filePath[0] = 0;
}

HRESULT TexturedFont::loadFontXML(const char16_t* path, CTexturedFontsManager* manager) {
    (void)manager;
    if (m_loaded) Release();
    // Must follow Release, which blanks m_filePath. The texture's folder is later cut from this
    // copy.
    WStrCopy(m_filePath, FONT_PATH_CHARS, path);

    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc, XML_MAX_FONT_BYTES)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load Font XML:%s\n", path);
        return E_FAIL;
    }
    const pugi::xml_node root = doc.child("SpriteCollection");
    // A missing root or Version attribute reads as 0 and is refused here too. 2.0 is exact in
    // binary, so the direct comparison holds.
    if (root.attribute("Version").as_float() != 2.0f) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"SpriteCollection XML wrong version:%s\n", path);
        return E_FAIL;
    }

    ResetMetrics();
    const pugi::xml_node data = root.child("FontData");
    const pugi::xml_attribute id = data.attribute("ID");
    // An empty ID counts as none: hashed it would be found by a lookup of an absent FontID.
    if (!id || id.value()[0] == 0) {
        // A nameless font still loads. Its hash stays 0 from ResetMetrics, and callers can reach
        // it by index.
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"LoadFontXML->Nameless font!\n%s", path);
    } else {
        const std::u16string text = FromUtf8(id.value());
        m_idHash = HashId(text.data(), static_cast<int>(std::min(text.size(), kIdChars)));
    }
    bool inRange = true;
    LetterSpacing = CheckedNumber(data, "LetterSpacing", LetterSpacing, -kMaxMetric, kMaxMetric, path, inRange);
    RowSpacing = CheckedNumber(data, "RowSpacing", RowSpacing, -kMaxMetric, kMaxMetric, path, inRange);
    // The height may not be negative, unlike the spacings, where a negative value pulls letters or
    // rows together.
    RowHeight = CheckedNumber(data, "RowHeight", RowHeight, 0, kMaxMetric, path, inRange);
    SpaceSize = CheckedNumber(data, "SpaceSize", SpaceSize, -kMaxMetric, kMaxMetric, path, inRange);

    struct Module { int x, y, w, h; };
    // Kept in file order, because ModuleIdx is a position in this list.
    std::vector<Module> modules;
    ForEachElement(root.child("Modules"), [&](const pugi::xml_node& m) {
        const auto coordinate = [&](const char* name) {
            return CheckedNumber(m, name, 0, 0, kMaxGlyphCoordinate, path, inRange);
        };
        modules.push_back({coordinate("X"), coordinate("Y"), coordinate("W"), coordinate("H")});
    });
    // A frame module naming a module that does not exist would read outside the list: the
    // file is refused, naming the item, rather than drawing garbage.
    bool badIndex = false;
    // The n-th element here becomes glyph code n, so the order in the file is what ties codes to
    // pictures. Several glyphs may name the same module.
    ForEachElement(root.child("FrameModules"), [&](const pugi::xml_node& f) {
        // ForEachElement cannot be stopped early, so the remaining items are passed over one by
        // one.
        if (badIndex) return;
        const int m = f.attribute("ModuleIdx").as_int();
        if (m < 0 || static_cast<size_t>(m) >= modules.size()) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Font XML: glyph %d names module %d, but the file has %d modules:%s\n",
                        static_cast<int>(m_glyphWidths.size()), m, static_cast<int>(modules.size()), path);
            badIndex = true;
            return;
        }
        const Module& mod = modules[static_cast<size_t>(m)];
        // The four tables grow together, one entry each per glyph. HasGlyph checks just the count,
        // so a table left shorter would be read past its end.
        m_glyphOffsetsY.push_back(CheckedNumber(f, "OY", 0, -kMaxMetric, kMaxMetric, path, inRange));
        // Right and bottom are exclusive: X=10, Y=20, W=8, H=12 gives (10, 20, 18, 32).
        m_glyphRects.push_back({mod.x, mod.y, mod.x + mod.w, mod.y + mod.h});
        m_glyphWidths.push_back(mod.w);
        m_glyphHeights.push_back(mod.h);
    });
    // The tables may be partly filled by now, so they are cleared before the file is refused.
    if (badIndex || !inRange) {
        Release();
        return E_FAIL;
    }
    // Set once the tables are complete; until then the count is 0 and no code has a glyph.
    m_glyphCount = static_cast<int32_t>(m_glyphWidths.size());

    // The picture is named by the file: it must stay inside the font's folder.
    const std::u16string image = FromUtf8(root.child("Image").child_value());
    if (!image.empty() && !plat::IsSafeFileName(image.c_str())) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Font XML image name not allowed:%s\n", path);
        Release();
        return E_FAIL;
    }
    const char16_t* slash = nullptr;
    for (const char16_t* p = m_filePath; *p; ++p)
        if (*p == u'\\') slash = p;
    // The length includes the backslash: for "data\fonts\a.xml" the last one is at 10, so 11
    // characters are kept and the image name follows them. A path without a backslash gives 0, and
    // the image name stands alone.
    const int folderLen = slash ? static_cast<int>(slash - m_filePath) + 1 : 0;
    if (!FormatPath(m_texturePath, FONT_PATH_CHARS, u"%.*s%s", folderLen, m_filePath, image.c_str())) {
        Release();
        return E_FAIL;
    }

    // Without a device the font still counts as loaded. OnCreateDevice makes the texture later
    // from m_texturePath, and until then DrawGlyph draws nothing.
    if (g_pFontDevice) {
        const HRESULT hr = plat::CreateTextureFromFile(g_pFontDevice, m_texturePath, plat::TextureFilter::None,
                                                       nullptr, m_texture);
        if (FAILED(hr)) {
            char16_t line[512];
            // The message is built before Release, which blanks m_texturePath.
            FormatW(line, 512, u"TexturedFont::loadFontXML->createTexture\n%s", m_texturePath);
            LogMessageW(u"%s", line);
            Release();
            return hr;
        }
    }
    m_loaded = true;
    return S_OK;
}

// The width is one sum over the whole text, not the widest row, and a line break adds to the
// height alone. With the default metrics, one break gives 20 + 15 + 20 = 55. An empty entry still
// has the height of one row.
TextExtent TexturedFont::MeasureString(const StringEntry* entry) const {
    TextExtent size{0, RowHeight};
    for (uint16_t code : EntryGlyphs(entry)) {
        if (code == GLYPH_NEWLINE) size.h += RowSpacing + RowHeight;
        else size.w += Advance(code);
    }
    return size;
}

void TexturedFont::DrawGlyph(uint16_t g, int x, int y, uint32_t colour, int cutLeft, int cutTop, int cutRight,
                             int cutBottom) const {
    if (!g_pSprite || !m_texture || !HasGlyph(g)) return;
    // A copy, so the cuts leave the glyph table alone. The cuts do not move the position: a caller
    // that trims the left or top passes an x or y already shifted. Cutting 5 from the top of (10,
    // 20, 18, 32) leaves (10, 25, 18, 32), and a glyph cut to nothing is skipped.
    plat::RectI src = m_glyphRects[g];
    src.left += cutLeft;
    src.top += cutTop;
    src.right -= cutRight;
    src.bottom -= cutBottom;
    if (src.right <= src.left || src.bottom <= src.top) return;
    const plat::Vec3 pos{static_cast<float>(x), static_cast<float>(y), 0.0f};
    g_pSprite->Draw(m_texture.get(), &src, nullptr, &pos, colour);
}

namespace {

// Where a single line starts and where its row line lies, as DrawString places it.
struct LinePlacement {
    int width;    // full advance, line breaks counted as spaces
    int start;
    int rowOffset;
};

// Resolves the alignment flags once for the plain and the glint pass, so both land on the same
// pixels. At x = 100 and a width of 41, TEXT_RIGHT starts at 59 and TEXT_CENTER at 80, as the half
// is rounded down. The width stays 0 when neither alignment nor the caller needs it. Without a
// vertical flag the row line lies RowHeight below y.
LinePlacement PlaceLine(const TexturedFont& font, std::span<const uint16_t> codes, int x, unsigned flags,
                        bool needWidth) {
    LinePlacement p{0, x, font.RowHeight};
    if (needWidth || (flags & (TEXT_CENTER | TEXT_RIGHT))) {
        for (uint16_t code : codes) p.width += font.Advance(code);
    }
    if (flags & TEXT_RIGHT) p.start = x - p.width;
    else if (flags & TEXT_CENTER) p.start = x - p.width / 2;
    if (flags & TEXT_BASELINE) p.rowOffset = 0;
    else if (flags & TEXT_VCENTER) p.rowOffset = font.RowHeight / 2;
    return p;
}

} // namespace

int TexturedFont::DrawString(const StringEntry* entry, int x, int y, unsigned flags, uint32_t colour) {
    const std::span<const uint16_t> codes = EntryGlyphs(entry);
    if (codes.empty()) return 0;
    const LinePlacement line = PlaceLine(*this, codes, x, flags, false);
    int pen = line.start;
    for (uint16_t code : codes) {
        // HasGlyph must come first, since a code past the count has no entry in m_glyphOffsetsY.
        if (HasGlyph(code)) DrawGlyph(code, pen, y + line.rowOffset + m_glyphOffsetsY[code], colour);
        pen += Advance(code);
    }
    // The distance the pen moved, whatever the alignment and even if no texture was there to draw
    // from.
    return pen - line.start;
}

int TexturedFont::DrawStringIdx(int i, int x, int y, unsigned flags, uint32_t colour) {
    return DrawString(FontStringEntry(i), x, y, flags, colour);
}

// Draws the text normally, then again in additive white around a moving centre. Progress 0 puts
// the centre at the start of the line and 1 at its end.
int TexturedFont::DrawStringHighlight(const StringEntry* entry, int x, int y, float progress, float radius,
                                      unsigned flags, uint32_t colour) {
    const std::span<const uint16_t> codes = EntryGlyphs(entry);
    if (codes.empty()) return 0;
    DrawString(entry, x, y, flags, colour);
    // The sweep needs the full width whatever the alignment.
    const LinePlacement line = PlaceLine(*this, codes, x, flags, true);
    const float start = static_cast<float>(line.start);
    const float t = start + static_cast<float>(line.width) * progress;
    // Progress may run past 0 .. 1 so the glint can enter and leave: with start 100, width 200 and
    // radius 40 the centre counts from 60 to 340, both excluded. Written as a negation, the test
    // also turns away NaN. The plain text is already drawn when this returns 0.
    if (!(t > start - radius && t < start + static_cast<float>(line.width) + radius)) return 0;

    // No path between here and DisableAdditiveBlend leaves the method, so the blend state is put
    // back; an early return added in between would have to do the same.
    EnableAdditiveBlend(g_pFontDevice);
    int pen = line.start;
    for (uint16_t code : codes) {
        if (HasGlyph(code) && radius > 0.0f) {
            // Brightness falls off linearly with the distance from the centre to the glyph's left
            // edge. With t = 200, pen = 190 and radius = 40 the factor is 0.75 and the alpha 191.
            // The factor cannot exceed 1, so the alpha fits its 8 bits.
            const float factor = 1.0f - std::fabs(t - static_cast<float>(pen)) / radius;
            if (factor > 0.0f) {
                const uint32_t alpha = static_cast<uint32_t>(factor * 255.0f);
                DrawGlyph(code, pen, y + line.rowOffset + m_glyphOffsetsY[code], (alpha << 24) | 0xFFFFFFu);
            }
        }
        pen += Advance(code);
    }
    DisableAdditiveBlend(g_pFontDevice);
    return line.width;
}

int TexturedFont::DrawStringHighlightIdx(int i, int x, int y, float progress, float radius, unsigned flags,
                                         uint32_t colour) {
    return DrawStringHighlight(FontStringEntry(i), x, y, progress, radius, flags, colour);
}

// Shrinks text wider than maxWidth, in height as well as width, and never enlarges it: 300 units
// in a maxWidth of 150 are drawn at scale 0.5.
int TexturedFont::DrawStringFit(const StringEntry* entry, int x, int y, int maxWidth, unsigned flags,
                                uint32_t colour) {
    if (EntryGlyphs(entry).empty()) return 0;
    const int width = MeasureString(entry).w;
    // A text of no width has nothing to scale (and would divide by zero).
    if (maxWidth >= width || width <= 0) return DrawString(entry, x, y, flags, colour);
    const float scale = static_cast<float>(maxWidth) / static_cast<float>(width);
    const plat::Vec2 translation{static_cast<float>(x), static_cast<float>(y)};
    plat::Matrix m;
    plat::MatrixAffineTransformation2D(&m, scale, nullptr, 0.0f, &translation);
    if (g_pSprite) g_pSprite->SetTransform(m);
    // Drawn at the origin because the matrix already carries x and y. The alignment flags work
    // around that origin, so the text stays anchored at x after scaling.
    DrawString(entry, 0, 0, flags, colour);
    // The transform goes back to identity, not to what was set before, so a caller with its own
    // transform has to set it again.
    if (g_pSprite) g_pSprite->SetTransform(Identity());
    return maxWidth;
}

int TexturedFont::DrawStringFitIdx(int i, int x, int y, int maxWidth, unsigned flags, uint32_t colour) {
    return DrawStringFit(FontStringEntry(i), x, y, maxWidth, flags, colour);
}

// ---------------------------------------------------------------------------------------------
// CTexturedFontsManager

CTexturedFontsManager::~CTexturedFontsManager() { RemoveAll(); }

// Stored twice: AddFontXML checks the member, while the Idx methods read the global. With several
// managers, the global follows the latest call.
void CTexturedFontsManager::SetManagersPtr(CStringsManager* strings) {
    m_stringsManager = strings;
    g_pStringsManager = strings;
}

HRESULT CTexturedFontsManager::AddFontXML(const char16_t* path, int* index) {
    // Set first, so that each failing path leaves -1 in the index.
    if (index) *index = -1;
    if (!m_stringsManager) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"CTexturedFontsManager::AddFontXML -> global strings manager pointer not set!\n"
                    u"Call SetManagersPtr(strMgr) first!");
        return E_FAIL;
    }
    auto font = std::make_unique<TexturedFont>();
    // Must come before the load, which creates the texture on this global. A null m_device makes
    // the font load without one.
    g_pFontDevice = m_device;
    const HRESULT hr = font->loadFontXML(path, nullptr);
    if (FAILED(hr)) return hr;
    g_pStringsManager = m_stringsManager;
    // The font joins the list after a successful load, so a failed one is freed on return and uses
    // up no index.
    m_fonts.push_back(std::move(font));
    if (index) *index = static_cast<int>(m_fonts.size()) - 1;
    return hr;
}

// The first match wins: of two fonts with the same ID, the later one can be reached just by index.
int CTexturedFontsManager::FindHash(int32_t hash) const {
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i]->m_idHash == hash) return static_cast<int>(i);
    return -1;
}

// A null ID is looked up as empty text. A miss is logged and gives -1.
int CTexturedFontsManager::GetFontIdx(const char* id) {
    const std::string text = id ? id : "";
    const int found = FindHash(HashId(text.data(), static_cast<int>(text.size())));
    if (found < 0) {
        const std::u16string wide = FromUtf8(text);
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"GetFontIdx could not find fontID %s\n", wide.c_str());
    }
    return found;
}

int CTexturedFontsManager::GetFontIdxW(const char16_t* id) {
    const char16_t* text = id ? id : u"";
    const int found = FindHash(HashId(text, static_cast<int>(WStrLen(text))));
    if (found < 0) ReportError(REPORT_WARNING, __FILE__, __LINE__, u"GetFontIdx could not find fontID %s\n", text);
    return found;
}

// The manager keeps ownership; the pointer is good until RemoveAll or the manager's destruction.
TexturedFont* CTexturedFontsManager::GetFont(const char* id) {
    const int i = GetFontIdx(id);
    return i < 0 ? nullptr : m_fonts[static_cast<size_t>(i)].get();
}

TexturedFont* CTexturedFontsManager::GetFontByIdx(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_fonts.size()) return nullptr;
    return m_fonts[static_cast<size_t>(i)].get();
}

HRESULT CTexturedFontsManager::OnCreateDevice(plat::Device* device) {
    m_device = device;
    g_pFontDevice = device;
    for (const std::unique_ptr<TexturedFont>& font : m_fonts) {
        // Skips fonts that were released, which have no path to load from.
        if (!font->m_loaded || font->m_texturePath[0] == 0) continue;
        // Assigning replaces any texture a previous create left behind.
        const HRESULT hr = plat::CreateTextureFromFile(device, font->m_texturePath, plat::TextureFilter::None,
                                                       nullptr, font->m_texture);
        if (FAILED(hr)) {
            // The released font keeps its place in the list, so the indexes of the others still
            // hold. The loop ends here, and fonts after it get no new texture in this call.
            font->Release();
            ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
            return hr;
        }
    }
    return S_OK;
}

HRESULT CTexturedFontsManager::OnResetDevice(plat::Device* device) {
    m_device = device;
    // A manager without fonts leaves the global as it is. Textures are not rebuilt here; that
    // happens in OnCreateDevice.
    if (!m_fonts.empty()) g_pFontDevice = device;
    return S_OK;
}

HRESULT CTexturedFontsManager::OnLostDevice() {
    // m_device is kept, unlike in OnDestroyDevice, and so are the textures.
    if (!m_fonts.empty()) g_pFontDevice = nullptr;
    return S_OK;
}

HRESULT CTexturedFontsManager::OnDestroyDevice() {
    // Just the textures go; m_loaded and m_texturePath stay, which is what lets OnCreateDevice
    // restore them.
    for (const std::unique_ptr<TexturedFont>& font : m_fonts) font->m_texture.reset();
    g_pFontDevice = nullptr;
    // The destroyed device must not be handed to fonts added before the next create.
    m_device = nullptr;
    return S_OK;
}

// Destroys the fonts, so pointers from GetFont and stored indexes end here. SetManagersPtr must be
// called again before the next AddFontXML, which otherwise fails.
void CTexturedFontsManager::RemoveAll() {
    m_fonts.clear();
    m_stringsManager = nullptr;
}
