// Response: the extracted reply of a successful request, and its readers.
#pragma once

#include "game/persistence/Parser.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Common::Server::Web {

class Response {
public:
    explicit Response(std::string text) : text(std::move(text)) {}

    const std::string& Text() const { return text; }
    /// The reply read as a signed integer (an optional '-', then digits); none when the reply does not
    /// begin with one (an empty reply included: it is no account id 0).
    std::optional<int> Int() const;
    bool IsEmpty() const { return text.empty(); }
    /// The reply contains "false" anywhere.
    bool IsFalse() const { return text.find("false") != std::string::npos; }
    /// A new parser over the reply, at its start.
    ::Parser Parser() const { return ::Parser(text); }

    /// Items read with `func(parser)` until the parser's end.
    template <class Func> auto GetList(Func&& func) const {
        ::Parser parser = Parser();
        return GetList(std::forward<Func>(func), parser);
    }
    template <class Func> static auto GetList(Func&& func, ::Parser& parser) {
        std::vector<std::invoke_result_t<Func&, ::Parser&>> items;
        while (!parser.IsEnd())
            items.push_back(func(parser));
        return items;
    }

private:
    std::string text;
};

} // namespace Common::Server::Web
