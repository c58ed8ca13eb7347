// Arguments: the objects that become a request's form fields.
#pragma once

#include "game/online/web/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace Common::Server::Web {

/// Adds its fields to a form.
class IArgument {
public:
    virtual ~IArgument() = default;
    virtual void Write(Form& form) const = 0;
};

using ArgumentList = std::vector<std::shared_ptr<const IArgument>>;

/// One field: `name` with `s` when `s` is set and not empty, otherwise with `i` in decimal. So a string
/// argument made with "" is posted as "0".
class Argument final : public IArgument {
public:
    Argument(std::string name, std::string s) : name(std::move(name)), s(std::move(s)) {}
    Argument(std::string name, int i) : name(std::move(name)), i(i) {}
    Argument(std::string name, const char* s) : Argument(std::move(name), std::string(s)) {}

    void Write(Form& form) const override;

    const std::string name;
    const std::string s; // empty stands for both null and ""
    const int i = 0;
};

/// One field per element: `name` followed by the element's index (query0, query1, ...).
class ArgumentArray final : public IArgument {
public:
    ArgumentArray(std::string name, std::vector<std::string> s) : name(std::move(name)), s(std::move(s)) {}
    void Write(Form& form) const override;

    const std::string name;
    const std::vector<std::string> s;
};

/// Each contained argument in order.
class ArgumentContainer final : public IArgument {
public:
    explicit ArgumentContainer(ArgumentList arguments) : arguments(std::move(arguments)) {}
    void Write(Form& form) const override;

    const ArgumentList arguments;
};

/// Shorthands that make shared arguments.
inline std::shared_ptr<const IArgument> Arg(std::string name, std::string s) {
    return std::make_shared<Argument>(std::move(name), std::move(s));
}
inline std::shared_ptr<const IArgument> Arg(std::string name, const char* s) {
    return std::make_shared<Argument>(std::move(name), std::string(s));
}
inline std::shared_ptr<const IArgument> Arg(std::string name, int i) {
    return std::make_shared<Argument>(std::move(name), i);
}

/// The fields "commands", "log", "operationId", query0.. and "query0" of pages that take a script.
std::shared_ptr<const IArgument> SetCommands(const std::string& value);
std::shared_ptr<const IArgument> GetLog(int value);
std::shared_ptr<const IArgument> SetOperationId(int value);
std::shared_ptr<const IArgument> SetQueries(const std::vector<std::string>& values);
std::shared_ptr<const IArgument> SetQuery(const std::string& value);

} // namespace Common::Server::Web
