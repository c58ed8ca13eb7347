// RecordError: a stored or received record text whose tokens are there but break the record's rules.
#pragma once

#include <stdexcept>

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
