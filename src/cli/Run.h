#pragma once

#include "cli/Arguments.h"
#include "cli/Failure.h"

namespace cli {

// Runs the request to its end: the result on standard output or in the output file, warnings on
// standard error. Throws Failure for everything that stops it.
void run(const RunRequest& request);

} // namespace cli
