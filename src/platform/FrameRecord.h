// A frame as the game issued it: its clears and draws with the states each was made with, kept
// until the frame is shown. The device draws it then, or not at all when it is the frame shown
// last again, and can draw the last frame once more when its picture is asked for after it went
// straight to the window.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/GfxDevice.h"

namespace plat::detail {

constexpr int kRecordedStages = 2;

// What the game has set: the device's own and each recorded command's copy.
struct SetStates {
    std::array<uint32_t, static_cast<size_t>(RS::Count)> rs{};
    std::array<std::array<uint32_t, static_cast<size_t>(TSS::Count)>, kRecordedStages> tss{};
    std::array<std::array<uint32_t, static_cast<size_t>(SS::Count)>, kRecordedStages> ss{};
    std::array<Texture*, kRecordedStages> textures{};
    std::array<Matrix, 3> transforms;
    Material material;
    Light light;
    bool lightEnabled = false;
    uint32_t fvf = 0;
    VertexBuffer* stream = nullptr;
    uint32_t streamOffset = 0, streamStride = 0;
    IndexBuffer* indices = nullptr;
    // Shortcuts that draw the same pixels with less work for the rasteriser (tests turn them
    // off to draw the reference picture).
    bool shortcuts = true;
};

struct RecordedCommand {
    enum class Kind : uint8_t { Clear, Primitives, QuadRuns, Indexed };
    Kind kind = Kind::Clear;
    uint32_t state = 0;            // index into RecordedFrame::states
    uint32_t argb = 0;             // clear
    float z = 0;
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t count = 0;            // primitives, or quads of a quad-run draw
    uint32_t stride = 0;
    size_t data = 0;               // offset of the vertices in RecordedFrame::data
    size_t runs = 0, runCount = 0; // in RecordedFrame::runs
    int baseVertex = 0;            // indexed draw
    uint32_t startIndex = 0;
    int64_t firstVertex = 0, lastVertex = 0;   // the vertices its indices name
};

struct RecordedFrame {
    std::vector<RecordedCommand> commands;
    std::vector<SetStates> states;
    std::vector<uint8_t> data;
    std::vector<Device::QuadRun> runs;
    // Everything that decides the frame's pixels, as bytes: two frames with equal keys draw
    // the same picture (textures and buffers count by serial and version, never by address).
    std::vector<uint8_t> key;
    std::vector<const void*> resources;   // textures and buffers the commands use
    size_t made = 0;                      // commands drawn so far
    bool startsWithClear = false;
    bool usesDepth = false;
    uint64_t quadDrawCalls = 0;           // GL draws its quad runs took when made

    void Reset();
    bool References(const void* resource) const;
    // The states for the next command: the last copy when nothing was set since.
    uint32_t States(const SetStates& now, bool changed);
    void AddResource(const void* resource);
    // A texture or buffer in the key by serial and version; null counts as none.
    void KeyResource(const Texture* texture);
    void KeyResource(const VertexBuffer* buffer);
    void KeyResource(const IndexBuffer* buffer);
    template <typename T>
    void Key(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        key.insert(key.end(), bytes, bytes + sizeof value);
    }
    void KeyBytes(const void* bytes, size_t size) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        key.insert(key.end(), b, b + size);
    }
    // Keeps the vertices; returns their offset in data.
    size_t Keep(const void* bytes, size_t size);
    // True when the commands recorded so far are those of `other` up to here.
    bool SameSoFar(const RecordedFrame& other) const {
        return key.size() <= other.key.size() && std::memcmp(key.data(), other.key.data(), key.size()) == 0;
    }
    bool SameAs(const RecordedFrame& other) const { return key.size() == other.key.size() && SameSoFar(other); }
};

} // namespace plat::detail
