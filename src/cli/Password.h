#pragma once

#include "cli/Arguments.h"

#include <string>

namespace cli {

// The password as UTF-16, from the first line of the password file or asked on the terminal
// without echo (twice for encryption, so that a typing error does not lock a text away). Throws
// Failure: no terminal, a file error, invalid UTF-8, an empty password, the two entries differ, a
// character above U+00FF.
std::u16string readPassword(const RunRequest& request);

} // namespace cli
