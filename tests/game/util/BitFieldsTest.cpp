// Bit fields of IntUtils and ByteUtils: the profile cells and medal bytes depend on this exact bit order.
#include "game/util/ByteUtils.h"
#include "game/util/IntUtils.h"

#include <cstdint>
#include <gtest/gtest.h>

using MyUtils::ByteUtils;
using MyUtils::IntUtils;

// Checks reading and writing of bit fields in a 32-bit integer, then the same operations with
// results cut to a byte. The integer cases form a table whose results are computed while it is
// built, and the loop afterwards only compares them. Argument order differs between the functions:
// SetFixedLengthBitValue takes the length before the offset, whereas SetBit takes the index, the
// bit and then an amount.
TEST(IntUtils, ReadsAndWritesFieldsLeastSignificantBitFirst) {
    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // In the SetBitValue case 0b100 needs three bits, so bits 2 to 4 of 0xFF are replaced by 100,
    // giving 0b1111'0011. Zero needs no bits, so it cannot clear anything this way; the
    // fixed-length form can.
    const Case cases[] = {
        {"3 bits from 4 of 0b1011'0000", IntUtils::GetBit(0b1011'0000, 4, 3), 0b011},
        {"single bit", IntUtils::GetBit(0b100, 2), 1},
        {"bit 31 of a negative number", IntUtils::GetBit(-1, 31), 1},
        {"a 32-bit field is the whole integer", IntUtils::GetBit(-2, 0, 32), -2},
        {"a field is cut at bit 31, not wrapped", IntUtils::GetBit(1, 31, 4), 0},
        {"5 as 8 bits at 8 of 0xFFFF", IntUtils::SetFixedLengthBitValue(0xFFFF, 5, 8, 8), 0x05FF},
        {"a value wider than the length keeps its low bits", IntUtils::SetFixedLengthBitValue(0, 0x1FF, 8, 0),
         0xFF},
        {"the top byte (offset 24)", IntUtils::SetFixedLengthBitValue(0x00FFFFFF, 4, 8, 24), 0x04FFFFFF},
        {"SetBitValue writes as many bits as the value needs", IntUtils::SetBitValue(0b1111'1111, 0b100, 2),
         0b1111'0011},
        {"SetBitValue of 0 writes nothing", IntUtils::SetBitValue(0xFF, 0, 0), 0xFF},
        {"SetBit with any non-zero bit sets it", IntUtils::SetBit(0, 3, 7), 0b1000},
        {"SetBit with 0 clears it", IntUtils::SetBit(0xF, 0, 0), 0xE},
        {"SetBit over an amount of bits", IntUtils::SetBit(0, 4, 1, 4), 0xF0},
        {"shift amounts are taken modulo 32 (read)", IntUtils::GetBit(0b10, 33), 1},
        {"shift amounts are taken modulo 32 (write)", IntUtils::SetBit1(0, 33), 0b10},
        {"SetBit0", IntUtils::SetBit0(-1, 31), 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // The second argument is a bit's index, not a mask: 0b1010 has bits 1 and 3 set.
    EXPECT_TRUE(IntUtils::Contains(0b1010, 3));
    EXPECT_FALSE(IntUtils::Contains(0b1010, 2));
    EXPECT_TRUE(IntUtils::ToBool(-7));
}

TEST(ByteUtils, CutsEveryResultToEightBits) {
    EXPECT_EQ(ByteUtils::GetBit(0b1011'0000, 4, 3), 0b011);
    EXPECT_EQ(ByteUtils::SetBit1(0, 9), 0) << "bit 9 lies outside a byte";
    EXPECT_EQ(ByteUtils::SetBitValue(0, 0x1FF, 0), 0xFF);
    // 0b11 moved up by 6 is 0xC0, and both bits are already set in 0xF0, so the value stays as it
    // was.
    EXPECT_EQ(ByteUtils::SetFixedLengthBitValue(0xF0, 0b11, 2, 6), 0xF0);
    EXPECT_EQ(ByteUtils::SetBit(0xFF, 2, 0), 0xFB);
    EXPECT_FALSE(ByteUtils::ToBool(0));
}
