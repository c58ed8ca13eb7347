// IConvertibleToText: a record that writes itself as compact text and reads itself back from a Parser.
#pragma once

#include "game/persistence/IWritableData.h"

class Parser;

class IConvertibleToText : public IWritableData {
public:
    /// Reads the tokens written by ToText. A text that ends too early raises Parser::DataEnd; a record
    /// whose content breaks its own rules (a duplicate key, a letter out of range) raises RecordError.
    virtual void LoadFromText(Parser& parser) = 0;
};
