// Loading a .bsx sprite collection into its flat lists, the lookups other code makes into it,
// drawing one step, and the device hooks that create and drop the textures.
#include "base/XmlFile.h"
#include "media/SpriteCollection.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <pugixml.hpp>
#include "platform/Files.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/Paths.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {

constexpr size_t kLogChars = 512;
constexpr int kIdChars = 259;
// Offsets, boxes, moves and points are screen pixels and rectangles are picture pixels: far
// beyond anything drawn, yet small enough that no sum the game makes of a few of them can
// overflow.
constexpr int32_t kMaxCoordinate = 1 << 16;
// Hundredths of a second: about two days for one step.
constexpr int32_t kMaxDuration = 1 << 24;

// The index counts elements only, so comments or text between them do not shift it. The file
// refers to items by this position, so the count must match the order of the lists built from it.
template <typename Fn>
void ForEachElement(pugi::xml_node list, Fn&& fn) {
    int index = 0;
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        if (item.type() == pugi::node_element) fn(item, index++);
    }
}

int CountElements(pugi::xml_node list) {
    int count = 0;
    ForEachElement(list, [&](pugi::xml_node, int) { ++count; });
    return count;
}

// The file-only levels of a collection, kept while the kept lists are filled from them.
struct TempModule { int32_t imageIdx, X, Y, W, H; };
// The module numbers here point into the collection's m_frameModules, not into the temporary
// module list.
struct TempFrame {
    CRectXYWH box;
    std::vector<int32_t> modules;
    std::vector<HitPoint> points;
};

// Reads one parsed .bsx into a collection, one level of the file per step. A collection written
// by our own kit never has a bad index or an absurd number, so the first one makes the whole file
// refused (valid turns false) and the offending item is named in the log.
class BsxReader {
public:
    // Images are counted up front because modules are checked against the count long before any
    // image is loaded. Only children named Image count, the same ones loadSpriteXML collects, so
    // the indices agree.
    BsxReader(SpriteCollection& coll, const char16_t* path, pugi::xml_node root)
        : m_coll(coll), m_path(path), m_root(root) {
        for (pugi::xml_node image = root.child("Image"); image; image = image.next_sibling("Image")) ++m_imageCount;
    }

    // Once false it stays false, and the lists filled so far may be incomplete.
    bool valid() const { return m_valid; }

    // The five steps must run in this order, because each checks its indices against the list an
    // earlier step built. Run too early, a step would find an empty list and refuse the file.
    void ReadModules();
    void ReadFrameModules();
    void ReadFrames();
    void ReadAnimationFrames();
    void ReadAnimations();

private:
    // Bad indices would make every later draw read outside the lists.
    bool CheckIndex(const char16_t* item, int itemIndex, const char16_t* target, int value, int count);
    // The attribute (0 when absent) when it lies in lo .. hi; otherwise the file is refused.
    int32_t Number(pugi::xml_node node, const char* attribute, int32_t lo, int32_t hi, const char16_t* item,
                   int itemIndex);
    // Offsets and positions may be negative; Size below is for values that may not be.
    int32_t Coordinate(pugi::xml_node node, const char* attribute, const char16_t* item, int itemIndex) {
        return Number(node, attribute, -kMaxCoordinate, kMaxCoordinate, item, itemIndex);
    }
    int32_t Size(pugi::xml_node node, const char* attribute, const char16_t* item, int itemIndex) {
        return Number(node, attribute, 0, kMaxCoordinate, item, itemIndex);
    }
    void BuildStep(AnimationFrame& af, const TempFrame& f) const;

    SpriteCollection& m_coll;
    const char16_t* m_path;
    pugi::xml_node m_root;
    int m_imageCount = 0;
    bool m_valid = true;
    std::vector<TempModule> m_modules;
    std::vector<TempFrame> m_frames;
};

// With a count of 3 the values 0, 1 and 2 pass; with an empty list nothing does. Most callers test
// m_valid first, so a broken file does not fill the log with follow-up errors.
bool BsxReader::CheckIndex(const char16_t* item, int itemIndex, const char16_t* target, int value, int count) {
    if (value >= 0 && value < count) return true;
    ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sprites XML %s: %s %d refers to %s %d, but there are %d\n",
                m_path, item, itemIndex, target, value, count);
    m_valid = false;
    return false;
}

// A width of 65536 passes and 70000 refuses the file. Only the first problem is logged, and the 0
// returned lets the caller finish its item, since the refusal is acted on after all the steps.
int32_t BsxReader::Number(pugi::xml_node node, const char* attribute, int32_t lo, int32_t hi, const char16_t* item,
                          int itemIndex) {
    // Read wide, so a number beyond 32 bits is seen as such and not as the parser's saturation.
    const long long value = node.attribute(attribute).as_llong(0);
    if (value >= lo && value <= hi) return static_cast<int32_t>(value);
    if (m_valid)
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sprites XML %s: %s %d has %S=%lld, outside %d .. %d\n",
                    m_path, item, itemIndex, attribute, value, lo, hi);
    m_valid = false;
    return 0;
}

void BsxReader::ReadModules() {
    ForEachElement(m_root.child("Modules"), [&](pugi::xml_node item, int index) {
        // Braced initialisers are evaluated left to right, so of several bad attributes the first
        // in this order is the one named in the log.
        TempModule m{item.attribute("ImageIdx").as_int(), Size(item, "X", u"module", index),
                     Size(item, "Y", u"module", index), Size(item, "W", u"module", index),
                     Size(item, "H", u"module", index)};
        if (m_valid) CheckIndex(u"module", index, u"image", m.imageIdx, m_imageCount);
        m_modules.push_back(m);
    });
}

// Copies the module's image and rectangle into each frame module, so drawing needs no further
// lookup and the module list can be dropped at the end. Once the file is refused, items are
// skipped rather than built from a bad index.
void BsxReader::ReadFrameModules() {
    ForEachElement(m_root.child("FrameModules"), [&](pugi::xml_node item, int index) {
        const int moduleIdx = item.attribute("ModuleIdx").as_int();
        if (!m_valid || !CheckIndex(u"frame module", index, u"module", moduleIdx, static_cast<int>(m_modules.size())))
            return;
        const TempModule& m = m_modules[moduleIdx];
        auto fm = std::make_unique<FrameModule>();
        fm->OX = Coordinate(item, "OX", u"frame module", index);
        fm->OY = Coordinate(item, "OY", u"frame module", index);
        fm->Flags = item.attribute("Flags").as_uint();
        fm->imageIdx = m.imageIdx;
        fm->X = m.X; fm->Y = m.Y; fm->W = m.W; fm->H = m.H;
        // The source holds edges, not sizes: X 10 with W 32 gives 10 and 42.
        fm->source = plat::RectI{m.X, m.Y, m.X + m.W, m.Y + m.H};
        m_coll.m_frameModules.push_back(std::move(fm));
    });
    m_modules.clear();
}

void BsxReader::ReadFrames() {
    const int frameModuleCount = static_cast<int>(m_coll.m_frameModules.size());
    ForEachElement(m_root.child("Frames"), [&](pugi::xml_node item, int index) {
        TempFrame f;
        SetQuad(f.box, Coordinate(item, "BBoxX", u"frame", index), Coordinate(item, "BBoxY", u"frame", index),
                Size(item, "BBoxW", u"frame", index), Size(item, "BBoxH", u"frame", index));
        const pugi::xml_node list = item.child("FModules");
        const int count = CountElements(list);
        // BuildStep stores the count in a uint8_t, so an unchecked long list would be cut short
        // there. A refused file never gets as far as BuildStep.
        if (count > MAX_FRAME_MODULES) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Sprites XML %s: frame %d has %d modules, at most %d are allowed\n",
                        m_path, index, count, MAX_FRAME_MODULES);
            m_valid = false;
        }
        f.modules.reserve(count);
        // The numbers are kept as they stand, even a bad one; they are used as indices only while
        // the file is still valid.
        ForEachElement(list, [&](pugi::xml_node fmod, int) {
            const int idx = fmod.attribute("Idx").as_int();
            if (m_valid) CheckIndex(u"frame", index, u"frame module", idx, frameModuleCount);
            f.modules.push_back(idx);
        });
        ForEachElement(item.child("Points"), [&](pugi::xml_node point, int) {
            f.points.push_back(HitPoint{Coordinate(point, "X", u"frame", index), Coordinate(point, "Y", u"frame", index),
                                        point.attribute("Flags").as_int()});
        });
        m_frames.push_back(std::move(f));
    });
}

// Copies the frame into the step and measures the union of its placed modules.
void BsxReader::BuildStep(AnimationFrame& af, const TempFrame& f) const {
    // In a file that passed the limit in ReadFrames the narrowed count equals the list's size, so
    // the assignment below takes every module.
    af.moduleCount = static_cast<uint8_t>(f.modules.size());
    af.modules.assign(f.modules.begin(), f.modules.begin() + af.moduleCount);
    af.hitPointCount = static_cast<int32_t>(f.points.size());
    af.hitPoints = f.points;
    af.box = f.box;
    // The starting values lie outside anything the limits allow: OX is at most 65536 and OX + W at
    // least -65536, so the first module replaces all four. Modules at -10 with width 20 and at 5
    // with width 30 give left -10, right 35 and width 45. A frame without modules keeps the
    // starting values.
    int32_t left = 100000, top = 100000, right = -100000, bottom = -100000;
    for (int32_t idx : af.modules) {
        const FrameModule& fm = *m_coll.m_frameModules[idx];
        if (fm.OX <= left) left = fm.OX;
        if (fm.OY <= top) top = fm.OY;
        if (fm.OX + fm.W >= right) right = fm.OX + fm.W;
        if (fm.OY + fm.H >= bottom) bottom = fm.OY + fm.H;
    }
    SetQuad(af.bounds, left, top, right - left, bottom - top);
}

// Each step gets its own copy of the frame's modules, points and box, so two steps using the same
// frame share nothing and the frame list can be dropped afterwards.
void BsxReader::ReadAnimationFrames() {
    ForEachElement(m_root.child("AnimationFrames"), [&](pugi::xml_node item, int index) {
        const int frameIdx = item.attribute("FrameIdx").as_int();
        if (!m_valid || !CheckIndex(u"animation frame", index, u"frame", frameIdx, static_cast<int>(m_frames.size())))
            return;
        auto af = std::make_unique<AnimationFrame>();
        // Negative durations are let through as well; only the size is limited.
        af->Duration = Number(item, "Duration", -kMaxDuration, kMaxDuration, u"animation frame", index);
        af->DX = Coordinate(item, "DX", u"animation frame", index);
        af->DY = Coordinate(item, "DY", u"animation frame", index);
        af->Flags = item.attribute("Flags").as_uint();
        BuildStep(*af, m_frames[frameIdx]);
        m_coll.m_animationFrames.push_back(std::move(af));
    });
    m_frames.clear();
}

void BsxReader::ReadAnimations() {
    const int animationFrameCount = static_cast<int>(m_coll.m_animationFrames.size());
    ForEachElement(m_root.child("Animations"), [&](pugi::xml_node item, int index) {
        auto anim = std::make_unique<Animation>();
        const std::u16string id = FromUtf8(item.attribute("ID").as_string());
        // A missing ID is logged but does not refuse the file. The animation keeps its place with
        // id 0, so the positions of later ones do not shift.
        if (id.empty()) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Animation ID empty in file: %s", m_path);
            anim->id = 0;
        } else {
            anim->id = HashId(id.c_str(), static_cast<int>(std::min<size_t>(id.size(), kIdChars)));
        }
        anim->Flags = item.attribute("Flags").as_uint();
        ForEachElement(item, [&](pugi::xml_node step, int) {
            const int idx = step.attribute("Idx").as_int();
            if (m_valid) CheckIndex(u"animation", index, u"animation frame", idx, animationFrameCount);
            anim->frames.push_back(idx);
        });
        // Kept equal to the size of the list, because FindStep and GetFrameCount test against this
        // field and not the vector.
        anim->frameCount = static_cast<int32_t>(anim->frames.size());
        m_coll.m_animations.push_back(std::move(anim));
    });
}

} // namespace

SpriteCollection::~SpriteCollection() { Release(); }

// The device pointer is kept, so a collection released and loaded again can create its textures at
// once.
void SpriteCollection::Release() {
    m_images.clear();
    m_frameModules.clear();
    m_animationFrames.clear();
    m_animations.clear();
    m_loaded = false;
    m_path[0] = 0;
}

// The old texture goes before the new one is tried, so after a failure the image has none and
// DrawStep passes over it.
HRESULT SpriteCollection::CreateImageTexture(SpriteImage& image) const {
    image.texture.reset();
    std::unique_ptr<plat::Texture> texture;
    const HRESULT hr = plat::CreateTextureFromFile(m_device, image.path, plat::TextureFilter::None,
                                                   &image.info, texture);
    if (FAILED(hr)) return hr;
    // Success without a texture is treated as a failure, so S_OK from here means there is
    // something to draw.
    if (!texture) return E_FAIL;
    image.texture = std::move(texture);
    return S_OK;
}

// Reads the file in two stages: BsxReader fills the lists, then LoadImages adds the pictures they
// refer to. S_OK is returned only when both have worked or the same collection was already loaded.
HRESULT SpriteCollection::loadSpriteXML(const char16_t* path) {
    if (!path) path = u"";
    // Must come before Release, which empties m_path. Asking again for the loaded file keeps its
    // lists and textures.
    if (m_loaded && WStrNICmpAscii(m_path, path, SPRITE_PATH_CHARS) == 0) return S_OK;
    // A failed load leaves nothing behind, so releasing an unloaded collection only clears its path.
    Release();
    // The early return above also asks for m_loaded, so a path stored here for a load that then
    // fails is not taken for a loaded one.
    WStrCopy(m_path, SPRITE_PATH_CHARS, path);

    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc, XML_MAX_SPRITES_BYTES)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load Sprites XML:%s\n", path);
        return E_FAIL;
    }
    const pugi::xml_node root = doc.child("SpriteCollection");
    // 2.0 is exact in a float, so the comparison is reliable. A missing root or attribute reads as
    // 0 and is refused here too.
    if (root.attribute("Version").as_float() != 2.0f) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"SpriteCollection XML wrong version:%s\n", path);
        return E_FAIL;
    }

    // The reader writes straight into this collection's lists, so a refused file has to be cleared
    // out again below.
    BsxReader reader(*this, path, root);
    reader.ReadModules();
    reader.ReadFrameModules();
    reader.ReadFrames();
    reader.ReadAnimationFrames();
    reader.ReadAnimations();
    if (!reader.valid()) {
        Release();
        return E_FAIL;
    }
    std::vector<std::u16string> names;
    // Names are gathered in file order, so a name's position is the imageIdx the frame modules
    // carry.
    for (pugi::xml_node image = root.child("Image"); image; image = image.next_sibling("Image"))
        names.push_back(FromUtf8(image.text().get()));
    return LoadImages(path, names);
}

// Adds one entry to m_images per name, in order, because DrawStep finds textures by that position.
// With no device yet only the paths are stored, and OnCreateDevice makes the textures later. Any
// failure releases the whole collection, so a partly loaded one is never left behind.
HRESULT SpriteCollection::LoadImages(const char16_t* path, const std::vector<std::u16string>& names) {
    // The folder keeps its last backslash, so the Image text is appended as it stands.
    char16_t folder[SPRITE_PATH_CHARS] = {};
    WStrCopy(folder, SPRITE_PATH_CHARS, path);
    char16_t* lastSlash = nullptr;
    for (char16_t* c = folder; *c; ++c) if (*c == u'\\') lastSlash = c;
    if (lastSlash) lastSlash[1] = 0; else folder[0] = 0;

    for (size_t imageIndex = 0; imageIndex < names.size(); ++imageIndex) {
        const std::u16string& name = names[imageIndex];
        auto sprite = std::make_unique<SpriteImage>();
        // The name comes from a file: it may only name a file beside the collection.
        if (!plat::IsSafeFileName(name.c_str())) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Sprites XML %s: image %d has an unusable file name \"%s\"\n", path,
                        static_cast<int>(imageIndex), name.c_str());
            Release();
            return E_FAIL;
        }
        // One path that cannot be built ends the whole load, as a gap in m_images would shift the
        // later indices.
        if (!FormatPath(sprite->path, SPRITE_PATH_CHARS, u"%s%s", folder, name.c_str())) {
            Release();
            return E_FAIL;
        }
        if (m_device) {
            const HRESULT hr = CreateImageTexture(*sprite);
            if (FAILED(hr)) {
                char16_t line[kLogChars];
                FormatW(line, kLogChars, u"SpriteCollection::loadSpriteXML->createTextures\n%s", sprite->path);
                LogMessageW(u"%s", line);
                sprite.reset();   // not in m_images yet, so Release would not free it
                Release();
                return hr;
            }
        }
        m_images.push_back(std::move(sprite));
    }
    // Set only when every image is in place, because the early return in loadSpriteXML trusts it.
    m_loaded = true;
    return S_OK;
}

// Compares hashes only, since the names are not kept, and returns the first match when two
// animations share an ID. A null id is looked up as empty text. The -1 for an unknown name can be
// passed on: the lookups below treat it as an animation without frames.
int SpriteCollection::GetAnimIdx(const char16_t* id) const {
    if (!id) id = u"";
    const int32_t hash = HashId(id, static_cast<int>(WStrLen(id)));
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i]->id == hash) return static_cast<int>(i);
    }
    ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Couldn't find animation %s", id);
    return -1;
}

// Goes through two lists: in an animation whose frames are 4, 5, 4, frame 2 is
// m_animationFrames[4]. That inner index needs no test here because loading refused any file with
// a bad one. The pointer is good until the collection is released or loaded with another file.
const AnimationFrame* SpriteCollection::FindStep(int anim, int frame) const {
    if (anim < 0 || anim >= static_cast<int>(m_animations.size())) return nullptr;
    const Animation& a = *m_animations[anim];
    if (frame < 0 || frame >= a.frameCount) return nullptr;
    return m_animationFrames[a.frames[frame]].get();
}

HitPoint SpriteCollection::GetHitPoint(int anim, int frame, int point) const {
    const AnimationFrame* step = FindStep(anim, frame);
    // An unknown animation or frame ends here as well, with the same warning and a default point.
    if (!step || point < 0 || point >= step->hitPointCount) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Frame %d of anim %d doesn't have enough HitPoints!\n", frame, anim);
        return HitPoint{};
    }
    return step->hitPoints[point];
}

// Zero for a bad index lets a caller loop over the frames without testing the animation first.
int SpriteCollection::GetFrameCount(int anim) const {
    if (anim < 0 || anim >= static_cast<int>(m_animations.size())) return 0;
    return m_animations[anim]->frameCount;
}

// Returns the box written in the file, not the bounds BuildStep measured from the modules. An
// unknown step gives a cleared rectangle and no warning.
CRectXYWH SpriteCollection::GetFrameRect(int anim, int frame) const {
    const AnimationFrame* step = FindStep(anim, frame);
    if (!step) {
        CRectXYWH empty;
        empty.Clear();
        return empty;
    }
    return step->box;
}

void SpriteCollection::DrawStep(const AnimationFrame& step, float x, float y, uint32_t colour) const {
    // Checked once for the whole step; without a sprite batch nothing is drawn.
    if (!g_pSprite) return;
    for (int32_t idx : step.modules) {
        const FrameModule& fm = *m_frameModules[idx];
        plat::Texture* texture = m_images[fm.imageIdx]->texture.get();
        // A module whose image has no texture, as between destroying and creating a device, is
        // left out while the rest of the step is still drawn.
        if (!texture) continue;
        // Offsets are relative to the point asked for: x = 100 with OX -8 draws at 92. The step's
        // own DX and DY are not added here.
        const plat::Vec3 position{x + static_cast<float>(fm.OX), y + static_cast<float>(fm.OY), 0.0f};
        g_pSprite->Draw(texture, &fm.source, nullptr, &position, colour);
    }
}

// Accepts a null collection and unknown indices and then draws nothing, so callers need no checks
// of their own.
void SpriteCollection::DrawFrame(SpriteCollection* coll, float x, float y, int anim, int frame, uint32_t colour) {
    if (!coll) return;
    if (const AnimationFrame* step = coll->FindStep(anim, frame)) coll->DrawStep(*step, x, y, colour);
}

HRESULT SpriteCollection::OnCreateDevice(plat::Device* device) {
    // Has to be set before the loop, because CreateImageTexture reads m_device. It also serves
    // collections loaded later.
    m_device = device;
    for (auto& image : m_images) {
        // CreateImageTexture drops the old texture first, so a second call without a destroy
        // in between replaces the textures instead of leaking them.
        const HRESULT hr = CreateImageTexture(*image);
        if (FAILED(hr)) {
            char16_t line[kLogChars];
            FormatW(line, kLogChars, u"SpriteCollection::OnCreateDevice->createTextures\n%s", image->path);
            LogMessageW(u"%s", line);
            // Stops at the first failure: images before it have new textures, and those after it
            // keep what they had.
            return hr;
        }
    }
    return S_OK;
}

// Only takes the device pointer back after a loss; no texture is created or replaced here.
HRESULT SpriteCollection::OnResetDevice(plat::Device* device) {
    m_device = device;
    return S_OK;
}

// The textures stay. While the pointer is null, a newly loaded collection stores its image paths
// only.
HRESULT SpriteCollection::OnLostDevice() {
    m_device = nullptr;
    return S_OK;
}

HRESULT SpriteCollection::OnDestroyDevice() {
    // Only the textures go. The image entries keep their paths, from which OnCreateDevice builds
    // them again without reading the collection file.
    for (auto& image : m_images) image->texture.reset();
    m_device = nullptr;
    return S_OK;
}
