// ByteUtils: the bit fields of IntUtils on a byte, every result cut to 8 bits.
#pragma once

#include "game/util/IntUtils.h"

#include <cstdint>

namespace MyUtils {

/// Same positions and rules as IntUtils (shift amounts modulo 32, so bit 9 of a byte reads 0).
struct ByteUtils {
    static constexpr std::uint8_t GetBit(std::uint8_t num, int pos) {
        return Cut(IntUtils::GetBit(num, pos));
    }
    static constexpr std::uint8_t GetBit(std::uint8_t num, int pos, int amount) {
        return Cut(IntUtils::GetBit(num, pos, amount));
    }
    static constexpr std::uint8_t SetBit(std::uint8_t num, int pos, int bit) {
        return Cut(IntUtils::SetBit(num, pos, bit));
    }
    static constexpr std::uint8_t SetBit(std::uint8_t num, int pos, int bit, int amount) {
        return Cut(IntUtils::SetBit(num, pos, bit, amount));
    }
    static constexpr std::uint8_t SetBit1(std::uint8_t num, int pos) { return SetBit(num, pos, 1); }
    static constexpr std::uint8_t SetBit0(std::uint8_t num, int pos) { return SetBit(num, pos, 0); }
    static constexpr std::uint8_t SetFixedLengthBitValue(std::uint8_t num, int value, int length, int pos) {
        return Cut(IntUtils::SetFixedLengthBitValue(num, value, length, pos));
    }
    static constexpr std::uint8_t SetBitValue(std::uint8_t num, int value, int pos) {
        return Cut(IntUtils::SetBitValue(num, value, pos));
    }
    static constexpr bool ToBool(std::uint8_t value) { return value != 0; }

private:
    static constexpr std::uint8_t Cut(int value) { return static_cast<std::uint8_t>(value & 0xFF); }
};

} // namespace MyUtils
