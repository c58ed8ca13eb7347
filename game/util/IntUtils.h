// IntUtils: bit fields inside a 32-bit integer (the profile cells' and medals' bit order rests on these).
#pragma once

#include <bit>
#include <cstdint>

namespace MyUtils {

/// Positions count from the least significant bit (0); every shift amount is taken modulo 32. A field
/// `amount` bits wide is cut at bit 31 (no wrap-around); an amount of 32 or more is the whole integer.
struct IntUtils {
    /// Bit `pos` of `num`, 0 or 1.
    static constexpr int GetBit(int num, int pos) { return static_cast<int>((Bits(num) >> Shift(pos)) & 1u); }
    /// The `amount` bits from `pos`: bit i of the result is bit pos + i of `num`.
    static constexpr int GetBit(int num, int pos, int amount) {
        return static_cast<int>((Bits(num) >> Shift(pos)) & Mask(amount));
    }
    /// `num` with bit `pos` set when `bit` is not 0, cleared otherwise.
    static constexpr int SetBit(int num, int pos, int bit) { return SetBit(num, pos, bit, 1); }
    /// `num` with the `amount` bits from `pos` all set when `bit` is not 0, all cleared otherwise.
    static constexpr int SetBit(int num, int pos, int bit, int amount) {
        const std::uint32_t field = Mask(amount) << Shift(pos);
        return static_cast<int>(bit != 0 ? Bits(num) | field : Bits(num) & ~field);
    }
    static constexpr int SetBit1(int num, int pos) { return SetBit(num, pos, 1); }
    static constexpr int SetBit0(int num, int pos) { return SetBit(num, pos, 0); }
    /// `num` with bits pos .. pos + length - 1 replaced by bits 0 .. length - 1 of `value` (the higher
    /// bits of `value` are ignored).
    static constexpr int SetFixedLengthBitValue(int num, int value, int length, int pos) {
        const std::uint32_t mask = Mask(length);
        const std::uint32_t field = (Bits(value) & mask) << Shift(pos);
        return static_cast<int>((Bits(num) & ~(mask << Shift(pos))) | field);
    }
    /// `num` with the bits of `value` written from `pos`, as many bits as `value` needs (none for 0).
    static constexpr int SetBitValue(int num, int value, int pos) {
        return SetFixedLengthBitValue(num, value, std::bit_width(Bits(value)), pos);
    }
    static constexpr bool ToBool(int value) { return value != 0; }
    /// Whether bit `layer` is set in `mask`.
    static constexpr bool Contains(int mask, int layer) { return GetBit(mask, layer) != 0; }

private:
    static constexpr std::uint32_t Bits(int value) { return static_cast<std::uint32_t>(value); }
    static constexpr unsigned Shift(int pos) { return static_cast<unsigned>(pos) & 31u; }
    static constexpr std::uint32_t Mask(int amount) {
        return amount <= 0 ? 0u : amount >= 32 ? ~0u : (1u << amount) - 1u;
    }
};

} // namespace MyUtils
