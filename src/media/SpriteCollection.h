// Sprite collections: the images of one .bsx file as textures, the rectangles cut from them,
// the frames those rectangles make up and the named, timed animations built from the frames.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "platform/Texture.h"
#include "base/Geometry.h"

constexpr uint32_t ANIM_FLAG_LOOP = 0x01;
// A frame's module count is kept in 8 bits; files with more are refused rather than drawn as 0.
constexpr int MAX_FRAME_MODULES = 255;
constexpr int SPRITE_PATH_CHARS = 260;

struct SpriteImage {
    std::unique_ptr<plat::Texture> texture;     // null while there is no device
    plat::ImageInfo info;                       // the file's own size, not the padded texture's
    char16_t path[SPRITE_PATH_CHARS] = {};      // folder of the .bsx followed by the Image text
};

// One placed rectangle: the module's image and rectangle copied in, with its offset.
struct FrameModule {
    int32_t OX = 0;
    int32_t OY = 0;
    uint32_t Flags = 0;
    int32_t imageIdx = 0;
    plat::RectI source;                         // (X, Y, X + W, Y + H)
    int32_t X = 0, Y = 0, W = 0, H = 0;
};

struct HitPoint {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Flags = 0;                          // signed in the file, unlike every other Flags
};

// One step of an animation, with its frame's box, hit points and draw list copied in.
struct AnimationFrame {
    int32_t DX = 0;
    int32_t DY = 0;
    uint32_t Flags = 0;
    int32_t Duration = 0;                       // hundredths of a second; 0 leaves on the next update
    CRectXYWH box;                              // for hit tests and layout, independent of the art
    int32_t hitPointCount = 0;
    std::vector<HitPoint> hitPoints;
    uint8_t moduleCount = 0;
    std::vector<int32_t> modules;               // indices into m_frameModules, in drawing order
    CRectXYWH bounds;                           // union of the placed modules; the tile of tiled drawing
};

struct Animation {
    int32_t frameCount = 0;
    std::vector<int32_t> frames;                // indices into m_animationFrames, in playing order
    uint32_t Flags = 0;
    int32_t id = 0;                             // HashId of the ID text, 0 when it is empty
};

class SpriteCollection {
public:
    SpriteCollection() = default;
    ~SpriteCollection();
    SpriteCollection(const SpriteCollection&) = delete;
    SpriteCollection& operator=(const SpriteCollection&) = delete;

    HRESULT loadSpriteXML(const char16_t* path);
    void Release();

    int GetAnimIdx(const char16_t* id) const;
    HitPoint GetHitPoint(int anim, int frame, int point) const;
    int GetFrameCount(int anim) const;
    CRectXYWH GetFrameRect(int anim, int frame) const;

    // Step `frame` of animation `anim`, or null when either index does not exist.
    const AnimationFrame* FindStep(int anim, int frame) const;
    // Draws every module of one step at (x, y); images without a texture draw nothing.
    void DrawStep(const AnimationFrame& step, float x, float y, uint32_t colour) const;
    static void DrawFrame(SpriteCollection* coll, float x, float y, int anim, int frame, uint32_t colour);

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();

    bool m_loaded = false;
    char16_t m_path[SPRITE_PATH_CHARS] = {};
    std::vector<std::unique_ptr<SpriteImage>> m_images;
    std::vector<std::unique_ptr<FrameModule>> m_frameModules;
    std::vector<std::unique_ptr<AnimationFrame>> m_animationFrames;
    std::vector<std::unique_ptr<Animation>> m_animations;
    plat::Device* m_device = nullptr;           // not owned

private:
    HRESULT CreateImageTexture(SpriteImage& image) const;
    // The last step of a load: one texture per Image name, beside the collection's file.
    HRESULT LoadImages(const char16_t* path, const std::vector<std::u16string>& names);
};
