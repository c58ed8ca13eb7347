// WWWForm: an ordered list of named text fields, posted as application/x-www-form-urlencoded UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class WWWForm {
public:
    struct Field {
        std::string name;  ///< UTF-8 bytes, sent as given
        std::string value; ///< UTF-8 bytes, sent as given
    };

    /// Appends a field; fields are sent in the order they were added, duplicates included.
    void AddField(std::string name, std::string value);
    /// Integers are sent in decimal.
    void AddField(std::string name, long long value);

    const std::vector<Field>& fields() const { return list; }

    /// The body: `name=value` pairs joined by '&'. Letters, digits and "-._~" are kept, a space becomes '+',
    /// every other byte is written as %XX (upper-case hex).
    std::string Encode() const;
    /// One text encoded the same way (exposed for callers that build queries).
    static std::string EscapeComponent(std::string_view text);

private:
    std::vector<Field> list;
};

} // namespace platform
