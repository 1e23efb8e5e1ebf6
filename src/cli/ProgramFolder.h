#pragma once

#include <string>

namespace cli {

// The folder of the running executable with a trailing '/', as the window's program sees its own
// folder; empty when the system does not say.
std::string programFolder();

} // namespace cli
