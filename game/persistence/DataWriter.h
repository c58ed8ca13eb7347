// DataWriter: appends values to a compact text record, one token at a time (the reverse of Parser).
#pragma once

#include "game/persistence/IWritableData.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

class DataWriter {
public:
    /// `newLine` ends every WriteLine (the game always passes "\n").
    explicit DataWriter(std::string newLine = "\n") : newLine(std::move(newLine)) {}

    /// '1' or '0', no separator.
    void Write(bool value) { text += value ? '1' : '0'; }
    /// The character (a UTF-8 code unit), no separator.
    void Write(char value) { text += value; }
    /// One character whose code is the byte (U+0000-U+00FF, UTF-8 encoded), no separator.
    void WriteAsChar(std::uint8_t value);
    /// The string followed by one space.
    void Write(std::string_view value) {
        text += value;
        text += ' ';
    }
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const char* value) { Write(std::string_view(value)); }
    /// An integer in decimal ('-' when negative) followed by one space. Enumerations go through
    /// WriteAsInt or a cast, so that their numbers, not their names, are written.
    template <class T>
    requires(std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>) void Write(T value) {
        AppendText(value);
        text += ' ';
    }
    /// A float in its shortest round-trip form followed by one space (no record writes floats).
    template <std::floating_point T> void Write(T value) {
        AppendText(value);
        text += ' ';
    }
    /// A sequence: bools as Write(bool) and bytes as WriteAsChar, with no count; records
    /// (IWritableData) as their count then each ToText; any other value as Write(value).
    template <std::ranges::input_range R>
    requires(!std::convertible_to<const R&, std::string_view>) void Write(const R& values);
    /// Each element converted to a 32-bit integer, then written as Write(value).
    template <std::ranges::input_range R> void WriteAsInt(const R& values) {
        for (const auto& value : values)
            Write(static_cast<std::int32_t>(value));
    }
    /// Calls `action(element)` for each element in order.
    template <std::ranges::input_range R, class Action> void WriteArray(const R& values, Action&& action) {
        for (const auto& value : values)
            action(value);
    }
    /// The value's text followed by the line break given at construction.
    template <class T> void WriteLine(const T& value) {
        AppendText(value);
        text += newLine;
    }

    /// Everything written so far.
    const std::string& Text() const { return text; }
    /// Lets `writable` write itself, then returns Text().
    const std::string& GetText(const IWritableData& writable) {
        writable.ToText(*this);
        return text;
    }

private:
    template <class T> void AppendText(const T& value) {
        if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>) {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            text.append(buffer, result.ptr);
        } else {
            text += value;
        }
    }

    std::string newLine;
    std::string text;
};

template <std::ranges::input_range R>
requires(!std::convertible_to<const R&, std::string_view>) void DataWriter::Write(const R& values) {
    using Value = std::ranges::range_value_t<R>;
    if constexpr (std::derived_from<Value, IWritableData>) {
        std::int32_t count = 0;
        for (auto it = std::ranges::begin(values); it != std::ranges::end(values); ++it)
            ++count;
        Write(count);
        for (const auto& value : values)
            value.ToText(*this);
    } else if constexpr (std::same_as<Value, bool>) {
        for (const auto& value : values)
            Write(static_cast<bool>(value));
    } else if constexpr (std::same_as<Value, std::uint8_t>) {
        for (const auto& value : values)
            WriteAsChar(value);
    } else {
        for (const auto& value : values)
            Write(value);
    }
}
