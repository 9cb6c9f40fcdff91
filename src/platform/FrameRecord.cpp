// The recorded frame of FrameRecord.h: keeping its commands' states, vertices and key.
#include "platform/FrameRecord.h"

#include <algorithm>
#include "platform/Texture.h"

namespace plat::detail {

namespace {

// Null gives the pair 0, 0, still 16 bytes, so the key keeps its layout whether or not a resource
// is set. A non-null one is also listed, which is how References later finds it.
template <typename T>
void KeyOf(RecordedFrame& f, const T* resource) {
    const uint64_t id[2] = {resource ? resource->Serial() : 0, resource ? resource->Version() : 0};
    f.KeyBytes(id, sizeof id);
    if (resource) f.AddResource(resource);
}

} // namespace

void RecordedFrame::KeyResource(const Texture* texture) { KeyOf(*this, texture); }
void RecordedFrame::KeyResource(const VertexBuffer* buffer) { KeyOf(*this, buffer); }
void RecordedFrame::KeyResource(const IndexBuffer* buffer) { KeyOf(*this, buffer); }

// States and data go together with the commands, which hold indices and offsets into them.
void RecordedFrame::Reset() {
    commands.clear();
    states.clear();
    data.clear();
    runs.clear();
    key.clear();
    resources.clear();
    made = 0;
    startsWithClear = usesDepth = false;
    quadDrawCalls = 0;
}

// Compares addresses only; the resource is not read.
bool RecordedFrame::References(const void* resource) const {
    return std::find(resources.begin(), resources.end(), resource) != resources.end();
}

void RecordedFrame::AddResource(const void* resource) {
    // Draws come in runs of the same few textures: most are already the last ones added.
    const size_t from = resources.size() > 8 ? resources.size() - 8 : 0;
    // With 20 entries the search starts at index 12 and covers the last eight; with eight or fewer
    // it covers the whole list.
    if (std::find(resources.begin() + static_cast<std::ptrdiff_t>(from), resources.end(), resource) != resources.end())
        return;
    // A miss among the last eight may still be an older entry, so the full search keeps the list
    // free of duplicates.
    if (!References(resource)) resources.push_back(resource);
}

uint32_t RecordedFrame::States(const SetStates& now, bool changed) {
    // The key gains nothing here. After Reset the list is empty, so the first call stores a copy
    // even when changed is false.
    if (!changed && !states.empty()) return static_cast<uint32_t>(states.size() - 1);
    states.push_back(now);
    // Field by field: the structure's padding holds no meaning.
    KeyBytes(now.rs.data(), sizeof now.rs);
    KeyBytes(now.tss.data(), sizeof now.tss);
    KeyBytes(now.ss.data(), sizeof now.ss);
    for (const Texture* t : now.textures) KeyResource(t);
    for (const Matrix& m : now.transforms) Key(m.m);
    Key(now.material.diffuse);
    Key(now.material.ambient);
    Key(now.material.specular);
    Key(now.material.emissive);
    Key(now.material.power);
    Key(now.light.type);
    Key(now.light.diffuse);
    Key(now.light.specular);
    Key(now.light.ambient);
    Key(now.light.position);
    Key(now.light.direction);
    const float lightNumbers[7] = {now.light.range,        now.light.falloff, now.light.attenuation0,
                                   now.light.attenuation1, now.light.attenuation2, now.light.theta,
                                   now.light.phi};
    Key(lightNumbers);
    // The bool is widened so that the array is four equal words without padding.
    const uint32_t flags[4] = {now.lightEnabled ? 1u : 0u, now.fvf, now.streamOffset, now.streamStride};
    Key(flags);
    KeyResource(now.stream);
    KeyResource(now.indices);
    Key(static_cast<uint8_t>(now.shortcuts ? 1 : 0));
    return static_cast<uint32_t>(states.size() - 1);
}

// Returns an offset because data may move as it grows: with 96 bytes held, keeping 64 more returns
// 96 and leaves 160. The source must not lie inside data itself.
size_t RecordedFrame::Keep(const void* bytes, size_t size) {
    const size_t at = data.size();
    const auto* b = static_cast<const uint8_t*>(bytes);
    data.insert(data.end(), b, b + size);
    KeyBytes(bytes, size);
    return at;
}

} // namespace plat::detail
