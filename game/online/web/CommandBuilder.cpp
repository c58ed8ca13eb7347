// CommandBuilder: building the script.
#include "game/online/web/CommandBuilder.h"

namespace Common::Server::Web {

// Builds a script and its query list side by side: Add appends a number to the script and the
// query to the list in the same call, so number n stands for queries[n].
int CommandBuilder::Add(const std::string& query) {
    const int number = queriesAmount++;
    command += std::to_string(number);
    queries.push_back(query);
    return number;
}

int CommandBuilder::If(const std::string& query) {
    // The letter goes before the number, so a first If gives "i0".
    command += 'i';
    return Add(query);
}

std::string CommandBuilder::ToString() const {
    std::string text;
    for (const auto& query : queries)
        text += query + '\n';
    return text;
}

} // namespace Common::Server::Web
