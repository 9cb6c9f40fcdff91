// The identifier hash against reference values computed outside the game, in both forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/HashId.h"
#include "base/WideText.h"

namespace {

struct HashCase {
    const char* id;
    uint32_t expected;
};

const HashCase kReference[] = {
    {"", 5381u},
    {"a", 177670u},
    {"Cancel", 0xF5E7082Bu},
    {"CANCEL", 0xF5E7082Bu},
    {"cancel", 0xF5E7082Bu},
    {"CTRL_BUT_CANCEL", 0x68E7DD89u},
    {"LAYER_ID_OPTIONS", 0xA17942F9u},
    {"music", 0x0FF58E86u},
    {"sounds", 0x1C3AEEA1u},
};

TEST(HashId, MatchesReferenceValuesInBothForms) {
    for (const HashCase& c : kReference) {
        const std::u16string wide = FromUtf8(c.id);
        const int n = static_cast<int>(std::strlen(c.id));
        EXPECT_EQ(static_cast<uint32_t>(HashId(c.id, n)), c.expected) << c.id;
        EXPECT_EQ(static_cast<uint32_t>(HashId(wide.c_str(), n)), c.expected) << c.id;
    }
}

TEST(HashId, HashesExactlyCountUnitsIncludingTerminators) {
    const char16_t text[] = u"abc";
    EXPECT_EQ(HashId(text, 2), HashId(u"ab", 2));
    // A terminator inside the count is hashed like any unit: h * 33 + 0.
    EXPECT_EQ(static_cast<uint32_t>(HashId(text, 4)), static_cast<uint32_t>(HashId(text, 3)) * 33u);
}

TEST(HashId, FoldsOnlyAsciiCapitals) {
    // U+00C4 is not folded to U+00E4; '@' and '[' (just outside A..Z) stay as they are.
    EXPECT_NE(HashId(u"\u00C4", 1), HashId(u"\u00E4", 1));
    EXPECT_NE(HashId(u"@", 1), HashId(u"`", 1));
    EXPECT_NE(HashId(u"[", 1), HashId(u"{", 1));
}

TEST(HashId, EightBitFormCountsHighBytesAsNegative) {
    const char byte[] = {static_cast<char>(0xC4)};
    // 5381 * 33 + (-60) in 32-bit arithmetic.
    EXPECT_EQ(static_cast<uint32_t>(HashId(byte, 1)), 5381u * 33u - 60u);
    const char16_t unit[] = {0xC4};
    EXPECT_EQ(static_cast<uint32_t>(HashId(unit, 1)), 5381u * 33u + 0xC4u);
}

} // namespace
