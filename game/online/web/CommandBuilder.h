// CommandBuilder: a script of conditional queries for service pages that take one.
#pragma once

#include "game/online/web/Arguments.h"

#include <string>
#include <vector>

namespace Common::Server::Web {

/// The script is a string of query numbers and the letters i (if), e (else), q (quit) and f (return
/// false); the queries themselves are posted as query0, query1 and so on.
class CommandBuilder {
public:
    /// Appends the query's number (0 for the first) and returns it.
    int Add(const std::string& query);
    int If(const std::string& query);
    void Else() { command += 'e'; }
    void Quit() { command += 'q'; }
    void ReturnFalse() { command += 'f'; }

    /// The field "commands" with the script.
    std::shared_ptr<const IArgument> Command() const { return SetCommands(command); }
    /// The fields query0, query1, ...
    std::shared_ptr<const IArgument> Queries() const { return SetQueries(queries); }
    /// The queries, each followed by a line break.
    std::string ToString() const;

    const std::string& CommandText() const { return command; }
    int QueriesAmount() const { return queriesAmount; }

private:
    std::vector<std::string> queries;
    std::string command;
    int queriesAmount = 0;
};

} // namespace Common::Server::Web
