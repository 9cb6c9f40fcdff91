// Byte readers of the level loader; a file that ends early reads as zeros.
#include "base/ByteReaders.h"

uint8_t ReadU8(FILE* file) {
    unsigned char b = 0;
    if (!file || std::fread(&b, 1, 1, file) != 1) return 0;
    return b;
}

uint16_t ReadU16(FILE* file) {
    unsigned char b[2] = {0, 0};
    if (!file || std::fread(b, 1, 2, file) != 2) return 0;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
