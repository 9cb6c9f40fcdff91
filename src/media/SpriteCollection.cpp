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
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {

constexpr size_t kLogChars = 512;
constexpr int kIdChars = 259;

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
struct TempFrame {
    CRectXYWH box;
    std::vector<int32_t> modules;
    std::vector<HitPoint> points;
};

// Bad indices would make every later draw read outside the lists; a collection written by our
// own kit never has them, so such a file is refused whole and the offending item is named.
bool CheckIndex(const char16_t* path, const char16_t* item, int itemIndex, const char16_t* target,
                int value, int count) {
    if (value >= 0 && value < count) return true;
    ReportError(REPORT_WARNING, __FILE__, __LINE__,
                u"Sprites XML %s: %s %d refers to %s %d, but there are %d\n",
                path, item, itemIndex, target, value, count);
    return false;
}

} // namespace

SpriteCollection::~SpriteCollection() { Release(); }

void SpriteCollection::Release() {
    m_images.clear();
    m_frameModules.clear();
    m_animationFrames.clear();
    m_animations.clear();
    m_loaded = false;
    m_path[0] = 0;
}

HRESULT SpriteCollection::CreateImageTexture(SpriteImage& image) const {
    image.texture.reset();
    std::unique_ptr<plat::Texture> texture;
    const HRESULT hr = plat::CreateTextureFromFile(m_device, image.path, plat::TextureFilter::None,
                                                   &image.info, texture);
    if (FAILED(hr)) return hr;
    if (!texture) return E_FAIL;
    image.texture = std::move(texture);
    return S_OK;
}

HRESULT SpriteCollection::loadSpriteXML(const char16_t* path) {
    if (!path) path = u"";
    if (m_loaded && WStrNICmpAscii(m_path, path, SPRITE_PATH_CHARS) == 0) return S_OK;
    // A failed load leaves nothing behind, so releasing an unloaded collection only clears its path.
    Release();
    WStrCopy(m_path, SPRITE_PATH_CHARS, path);

    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load Sprites XML:%s\n", path);
        return E_FAIL;
    }
    const pugi::xml_node root = doc.child("SpriteCollection");
    if (root.attribute("Version").as_float() != 2.0f) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"SpriteCollection XML wrong version:%s\n", path);
        return E_FAIL;
    }

    int imageCount = 0;
    for (pugi::xml_node image = root.child("Image"); image; image = image.next_sibling("Image")) ++imageCount;

    bool valid = true;
    std::vector<TempModule> modules;
    ForEachElement(root.child("Modules"), [&](pugi::xml_node item, int index) {
        TempModule m{item.attribute("ImageIdx").as_int(), item.attribute("X").as_int(),
                     item.attribute("Y").as_int(), item.attribute("W").as_int(), item.attribute("H").as_int()};
        valid = valid && CheckIndex(path, u"module", index, u"image", m.imageIdx, imageCount);
        modules.push_back(m);
    });

    ForEachElement(root.child("FrameModules"), [&](pugi::xml_node item, int index) {
        const int moduleIdx = item.attribute("ModuleIdx").as_int();
        if (!valid || !CheckIndex(path, u"frame module", index, u"module", moduleIdx,
                                  static_cast<int>(modules.size()))) {
            valid = false;
            return;
        }
        const TempModule& m = modules[moduleIdx];
        auto fm = std::make_unique<FrameModule>();
        fm->OX = item.attribute("OX").as_int();
        fm->OY = item.attribute("OY").as_int();
        fm->Flags = item.attribute("Flags").as_uint();
        fm->imageIdx = m.imageIdx;
        fm->X = m.X; fm->Y = m.Y; fm->W = m.W; fm->H = m.H;
        fm->source = plat::RectI{m.X, m.Y, m.X + m.W, m.Y + m.H};
        m_frameModules.push_back(std::move(fm));
    });
    modules.clear();

    std::vector<TempFrame> frames;
    const int frameModuleCount = static_cast<int>(m_frameModules.size());
    ForEachElement(root.child("Frames"), [&](pugi::xml_node item, int index) {
        TempFrame f;
        SetQuad(f.box, item.attribute("BBoxX").as_int(), item.attribute("BBoxY").as_int(),
                item.attribute("BBoxW").as_int(), item.attribute("BBoxH").as_int());
        const pugi::xml_node list = item.child("FModules");
        const int count = CountElements(list);
        if (count > MAX_FRAME_MODULES) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Sprites XML %s: frame %d has %d modules, at most %d are allowed\n",
                        path, index, count, MAX_FRAME_MODULES);
            valid = false;
        }
        f.modules.reserve(count);
        ForEachElement(list, [&](pugi::xml_node fmod, int) {
            const int idx = fmod.attribute("Idx").as_int();
            valid = valid && CheckIndex(path, u"frame", index, u"frame module", idx, frameModuleCount);
            f.modules.push_back(idx);
        });
        ForEachElement(item.child("Points"), [&](pugi::xml_node point, int) {
            f.points.push_back(HitPoint{point.attribute("X").as_int(), point.attribute("Y").as_int(),
                                        point.attribute("Flags").as_int()});
        });
        frames.push_back(std::move(f));
    });

    ForEachElement(root.child("AnimationFrames"), [&](pugi::xml_node item, int index) {
        const int frameIdx = item.attribute("FrameIdx").as_int();
        if (!valid || !CheckIndex(path, u"animation frame", index, u"frame", frameIdx,
                                  static_cast<int>(frames.size()))) {
            valid = false;
            return;
        }
        const TempFrame& f = frames[frameIdx];
        auto af = std::make_unique<AnimationFrame>();
        af->Duration = item.attribute("Duration").as_int();
        af->DX = item.attribute("DX").as_int();
        af->DY = item.attribute("DY").as_int();
        af->Flags = item.attribute("Flags").as_uint();
        af->moduleCount = static_cast<uint8_t>(f.modules.size());
        af->modules.assign(f.modules.begin(), f.modules.begin() + af->moduleCount);
        af->hitPointCount = static_cast<int32_t>(f.points.size());
        af->hitPoints = f.points;
        af->box = f.box;
        int32_t left = 100000, top = 100000, right = -100000, bottom = -100000;
        for (int32_t idx : af->modules) {
            const FrameModule& fm = *m_frameModules[idx];
            if (fm.OX <= left) left = fm.OX;
            if (fm.OY <= top) top = fm.OY;
            if (fm.OX + fm.W >= right) right = fm.OX + fm.W;
            if (fm.OY + fm.H >= bottom) bottom = fm.OY + fm.H;
        }
        SetQuad(af->bounds, left, top, right - left, bottom - top);
        m_animationFrames.push_back(std::move(af));
    });
    frames.clear();

    const int animationFrameCount = static_cast<int>(m_animationFrames.size());
    ForEachElement(root.child("Animations"), [&](pugi::xml_node item, int index) {
        auto anim = std::make_unique<Animation>();
        const std::u16string id = FromUtf8(item.attribute("ID").as_string());
        if (id.empty()) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Animation ID empty in file: %s", path);
            anim->id = 0;
        } else {
            anim->id = HashId(id.c_str(), static_cast<int>(std::min<size_t>(id.size(), kIdChars)));
        }
        anim->Flags = item.attribute("Flags").as_uint();
        ForEachElement(item, [&](pugi::xml_node step, int) {
            const int idx = step.attribute("Idx").as_int();
            valid = valid && CheckIndex(path, u"animation", index, u"animation frame", idx, animationFrameCount);
            anim->frames.push_back(idx);
        });
        anim->frameCount = static_cast<int32_t>(anim->frames.size());
        m_animations.push_back(std::move(anim));
    });

    // The folder keeps its last backslash, so the Image text is appended as it stands.
    char16_t folder[SPRITE_PATH_CHARS] = {};
    WStrCopy(folder, SPRITE_PATH_CHARS, path);
    char16_t* lastSlash = nullptr;
    for (char16_t* c = folder; *c; ++c) if (*c == u'\\') lastSlash = c;
    if (lastSlash) lastSlash[1] = 0; else folder[0] = 0;

    int imageIndex = 0;
    for (pugi::xml_node image = root.child("Image"); valid && image; image = image.next_sibling("Image"), ++imageIndex) {
        const std::u16string name = FromUtf8(image.text().get());
        // The name comes from a file: it may only name a file beside the collection.
        if (!plat::IsSafeFileName(name.c_str())) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Sprites XML %s: image %d has an unusable file name \"%s\"\n", path, imageIndex, name.c_str());
            valid = false;
            break;
        }
        auto sprite = std::make_unique<SpriteImage>();
        WStrCopy(sprite->path, SPRITE_PATH_CHARS, folder);
        WStrAppend(sprite->path, SPRITE_PATH_CHARS, name.c_str());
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

    if (!valid) {
        Release();
        return E_FAIL;
    }
    m_loaded = true;
    return S_OK;
}

int SpriteCollection::GetAnimIdx(const char16_t* id) const {
    if (!id) id = u"";
    const int32_t hash = HashId(id, static_cast<int>(WStrLen(id)));
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i]->id == hash) return static_cast<int>(i);
    }
    ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Couldn't find animation %s", id);
    return -1;
}

const AnimationFrame* SpriteCollection::FindStep(int anim, int frame) const {
    if (anim < 0 || anim >= static_cast<int>(m_animations.size())) return nullptr;
    const Animation& a = *m_animations[anim];
    if (frame < 0 || frame >= a.frameCount) return nullptr;
    return m_animationFrames[a.frames[frame]].get();
}

HitPoint SpriteCollection::GetHitPoint(int anim, int frame, int point) const {
    const AnimationFrame* step = FindStep(anim, frame);
    if (!step || point < 0 || point >= step->hitPointCount) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Frame %d of anim %d doesn't have enough HitPoints!\n", frame, anim);
        return HitPoint{};
    }
    return step->hitPoints[point];
}

int SpriteCollection::GetFrameCount(int anim) const {
    if (anim < 0 || anim >= static_cast<int>(m_animations.size())) return 0;
    return m_animations[anim]->frameCount;
}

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
    if (!g_pSprite) return;
    for (int32_t idx : step.modules) {
        const FrameModule& fm = *m_frameModules[idx];
        plat::Texture* texture = m_images[fm.imageIdx]->texture.get();
        if (!texture) continue;
        const plat::Vec3 position{x + static_cast<float>(fm.OX), y + static_cast<float>(fm.OY), 0.0f};
        g_pSprite->Draw(texture, &fm.source, nullptr, &position, colour);
    }
}

void SpriteCollection::DrawFrame(SpriteCollection* coll, float x, float y, int anim, int frame, uint32_t colour) {
    if (!coll) return;
    if (const AnimationFrame* step = coll->FindStep(anim, frame)) coll->DrawStep(*step, x, y, colour);
}

HRESULT SpriteCollection::OnCreateDevice(plat::Device* device) {
    m_device = device;
    for (auto& image : m_images) {
        // CreateImageTexture drops the old texture first, so a second call without a destroy
        // in between replaces the textures instead of leaking them.
        const HRESULT hr = CreateImageTexture(*image);
        if (FAILED(hr)) {
            char16_t line[kLogChars];
            FormatW(line, kLogChars, u"SpriteCollection::OnCreateDevice->createTextures\n%s", image->path);
            LogMessageW(u"%s", line);
            return hr;
        }
    }
    return S_OK;
}

HRESULT SpriteCollection::OnResetDevice(plat::Device* device) {
    m_device = device;
    return S_OK;
}

HRESULT SpriteCollection::OnLostDevice() {
    m_device = nullptr;
    return S_OK;
}

HRESULT SpriteCollection::OnDestroyDevice() {
    for (auto& image : m_images) image->texture.reset();
    m_device = nullptr;
    return S_OK;
}
