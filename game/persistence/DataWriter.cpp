// DataWriter: appends values to a compact text record, one token at a time (the reverse of Parser).
#include "game/persistence/DataWriter.h"

void DataWriter::WriteAsChar(std::uint8_t value) {
    // U+0000-U+007F is one byte; U+0080-U+00FF two, so that the record stays valid UTF-8.
    if (value < 0x80) {
        text += static_cast<char>(value);
    } else {
        text += static_cast<char>(0xC0 | (value >> 6));
        text += static_cast<char>(0x80 | (value & 0x3F));
    }
}
