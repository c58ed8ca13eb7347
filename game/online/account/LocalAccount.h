// LocalAccount: the player's id on the game's own user table of the service.
#pragma once

#include "game/online/web/Arguments.h"

struct LocalAccount {
    int id = 0;

    /// The sign-in and sign-up requests carry no fields of the local account.
    static Common::Server::Web::ArgumentList InsertAccountArguments() { return {}; }
    static Common::Server::Web::ArgumentList SelectAccountArguments() { return {}; }
};
