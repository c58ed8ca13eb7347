// Arguments: writing the form fields.
#include "game/online/web/Arguments.h"

namespace Common::Server::Web {

// Turns argument objects into named form fields, in the order they are written. A container calls
// Write on its parts, so single fields, indexed arrays and nested containers all reach the form
// through one interface. The functions at the end fix the field names of pages that take a script.
void Argument::Write(Form& form) const {
    if (!s.empty())
        form.AddField(name, s);
    else
        form.AddField(name, std::to_string(i));
}

void ArgumentArray::Write(Form& form) const {
    // An empty list adds no field at all, not even one with index 0.
    for (std::size_t index = 0; index < s.size(); ++index)
        form.AddField(name + std::to_string(index), s[index]);
}

void ArgumentContainer::Write(Form& form) const {
    for (const auto& argument : arguments)
        if (argument) argument->Write(form);
}

std::shared_ptr<const IArgument> SetCommands(const std::string& value) {
    return Arg("commands", value);
}
std::shared_ptr<const IArgument> GetLog(int value) {
    return Arg("log", value);
}
std::shared_ptr<const IArgument> SetOperationId(int value) {
    return Arg("operationId", value);
}
std::shared_ptr<const IArgument> SetQueries(const std::vector<std::string>& values) {
    return std::make_shared<ArgumentArray>("query", values);
}
std::shared_ptr<const IArgument> SetQuery(const std::string& value) {
    return Arg("query0", value);
}

} // namespace Common::Server::Web
