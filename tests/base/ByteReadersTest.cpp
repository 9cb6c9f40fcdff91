// The level loader's byte readers, including a file that ends early.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/ByteReaders.h"

namespace {

TEST(ByteReaders, LittleEndianAndZeroOnShortRead) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const unsigned char bytes[] = {0xAB, 0x34, 0x12, 0xFE, 0x7F};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::rewind(f);
    EXPECT_EQ(ReadU8(f), 0xAB);
    EXPECT_EQ(ReadU16(f), 0x1234);
    EXPECT_EQ(ReadU16(f), 0x7FFE);
    EXPECT_EQ(ReadU8(f), 0);        // end of file
    EXPECT_EQ(ReadU16(f), 0);
    std::fclose(f);

    f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputc(0x55, f);
    std::rewind(f);
    EXPECT_EQ(ReadU16(f), 0);       // one byte of two: no half value
    std::fclose(f);
    EXPECT_EQ(ReadU8(nullptr), 0);
}

} // namespace
