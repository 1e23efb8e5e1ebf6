#pragma once

#include "cli/Arguments.h"

#include <string>

namespace cli {

// The password as UTF-16: asked on the terminal without echo (for encryption twice, so that a
// typing error does not lock a text away, with up to three tries), or the first line of the
// password file or descriptor. Throws Failure: no terminal, a file error, invalid UTF-8, an empty
// password, the entries differ three times, a character above U+00FF.
std::u16string readPassword(Command command, const PasswordSource& source);

} // namespace cli
