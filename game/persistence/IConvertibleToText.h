// IConvertibleToText: a record that writes itself as compact text and reads itself back from a Parser.
#pragma once

#include "game/persistence/IWritableData.h"

#include <string>
#include <vector>

class Parser;

class IConvertibleToText : public IWritableData {
public:
    /// Reads the tokens written by ToText. A text that ends before the layout does raises Parser::DataEnd
    /// (or the record's own error). A token that breaks the record's rules inside a layout that reads (a
    /// medal letter out of range, a car listed twice) is mended where it stands and listed in Repairs().
    virtual void LoadFromText(Parser& parser) = 0;
    /// What the last LoadFromText mended, one line each; empty when the text was as written.
    virtual std::vector<std::string> Repairs() const { return {}; }
};
