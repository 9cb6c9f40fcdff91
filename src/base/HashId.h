// The identifier hash under which layers, controls, animations, strings, fonts and sounds are
// stored and compared. ASCII capitals fold to lower case, so identifiers compare
// case-insensitively in ASCII only; the wide and 8-bit forms agree on ASCII text.
#pragma once
#include <cstdint>

constexpr int32_t HASH_ID_EMPTY = 5381;   // the hash of an identifier of no units

// Hashes exactly count units; a terminator inside the count is hashed like any unit.
int32_t HashId(const char16_t* text, int count);
// Bytes of 128 and above count as negative signed bytes.
int32_t HashId(const char* text, int count);
