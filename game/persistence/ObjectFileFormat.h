// ObjectFileFormat<T>: how an object of type T is written to and read from the bytes of an object file.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

/// Specialise for every type that Storage::SerializeToFile / DeserializeFile<T> handle:
///
///     template <> struct ObjectFileFormat<Ghost::File> {
///         static std::string Write(const Ghost::File& file);
///         static platform::Result<Ghost::File> Read(std::string_view bytes);
///     };
///
/// Read fails (an error, never a crash) when the bytes do not hold an object of type T; a format whose
/// objects can be null chooses a nullable T.
template <class T> struct ObjectFileFormat; // no general definition: an unknown type fails to compile
