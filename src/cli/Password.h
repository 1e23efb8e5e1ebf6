#pragma once

#include "cli/Arguments.h"

#include <QString>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace cli {

// The password as UTF-16: asked on the terminal without echo (for encryption twice, so that a
// typing error does not lock a text away, with up to three tries), or the first line of the
// password file or descriptor. Throws Failure: no terminal, a file error, invalid UTF-8, an empty
// password, the entries differ three times, a character above U+00FF.
std::u16string readPassword(Command command, const PasswordSource& source);

// The status of the regular file the password is read from (a file, or a descriptor open on one),
// so that no output takes its place; none for the terminal, a pipe or a device.
std::optional<struct stat> passwordFileStatus(const PasswordSource& source);
// The password's file or descriptor as the messages name it: "„pw“", "Dateideskriptor 3".
QString passwordSourceName(const PasswordSource& source);

} // namespace cli
