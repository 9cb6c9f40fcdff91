// The identifier hash (h = h x 33 + c from 5381, ASCII capitals folded first).
#include "base/HashId.h"

namespace {

constexpr uint32_t Fold(int32_t c) { return static_cast<uint32_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

} // namespace

int32_t HashId(const char16_t* text, int count) {
    uint32_t h = static_cast<uint32_t>(HASH_ID_EMPTY);
    if (!text) return static_cast<int32_t>(h);
    for (int i = 0; i < count; ++i) h = h * 33u + Fold(text[i]);
    return static_cast<int32_t>(h);
}

int32_t HashId(const char* text, int count) {
    uint32_t h = static_cast<uint32_t>(HASH_ID_EMPTY);
    if (!text) return static_cast<int32_t>(h);
    // Signed bytes: the same non-ASCII identifier hashes differently in its two forms, as it
    // always has; ASCII identifiers agree.
    for (int i = 0; i < count; ++i) h = h * 33u + Fold(static_cast<signed char>(text[i]));
    return static_cast<int32_t>(h);
}
