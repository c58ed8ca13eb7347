// Form: the named fields of one web request, in the order they are posted.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Common::Server::Web {

/// Fields are kept in the order they were added; a name may repeat (the service reads the first).
/// Values are UTF-8 text; integers are written in decimal by the arguments that add them.
class Form {
public:
    void AddField(std::string_view name, std::string_view value) { fields.emplace_back(name, value); }

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }
    /// The value of the first field with this name, or null.
    const std::string* Find(std::string_view name) const {
        for (const auto& field : fields)
            if (field.first == name) return &field.second;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

} // namespace Common::Server::Web
