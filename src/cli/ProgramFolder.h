#pragma once

#include <string>

namespace cli {

// The folder of the running executable with a trailing '/', as the window's program sees its own
// folder; empty when the system does not say.
std::string programFolder();

// Where the alphabet file of the program folder lies.
std::string alphabetFilePath(const std::string& folder);

} // namespace cli
