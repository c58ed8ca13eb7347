// Ghost::File: reading and writing a stored run (the object-file format lands with the ghosts).
#include "game/race/Ghost.h"

platform::Status Ghost::File::Write(const std::string& path) const {
    return platform::Error{path + ": ghost files cannot be written yet"};
}

platform::Result<Ghost::File> Ghost::File::Read(const std::string& path) {
    return platform::Error{path + ": ghost files cannot be read yet"};
}
