// Form: the fields of one posted form, read with the checks every page applies.
#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace server {

class Form {
public:
    /// `fields` as decoded from the request body; a name given twice makes the form malformed.
    explicit Form(const std::multimap<std::string, std::string>& fields);

    /// A problem with the form as a whole (a field given twice); empty when there is none.
    const std::string& Malformed() const { return malformed; }

    bool Has(std::string_view name) const;
    /// The field's text: present, valid UTF-8 without control characters, 1 to `maxBytes` bytes.
    platform::Result<std::string> Text(std::string_view name, std::size_t maxBytes) const;
    /// The field as a decimal int: an optional '-' and up to ten digits, within int range.
    platform::Result<int> Int(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values;
    std::string malformed;
};

/// The fields of an application/x-www-form-urlencoded body: '&'-separated name=value pairs, '+' for a
/// space, %XX for a byte. A '%' without two hexadecimal digits after it stands for itself.
std::multimap<std::string, std::string> ParseUrlEncoded(std::string_view body);

/// Whether `text` is well-formed UTF-8 with no control characters (tab and line feed included:
/// they would break the table format).
bool IsCleanText(std::string_view text);

} // namespace server
