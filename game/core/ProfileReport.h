// ProfileReport: the stored profile as a player or supporter reads it — every cell by name, then the
// records field by field. Reading it changes nothing.
#pragma once

#include <cstdio>
#include <string>

/// Opens the store read-only and writes the report to `out`. False (with a message on stderr) when the
/// store cannot be read; a missing profile is reported as such and is not created.
bool PrintProfile(const std::string& storeFile, std::FILE* out);

/// The report of the store that is open now.
std::string ProfileReportText();
