#pragma once

#include <string>

namespace cli {

// The encryption alphabet: the named file when there is one, else the window's own (Alphabet.txt
// in the settings folder, then in the program folder, else the built-in alphabet). A file that
// cannot serve throws Failure: Refused, with the window's message, when it breaks the rules;
// FileProblem, with what went wrong, when it cannot be read.
std::u16string chooseAlphabet(const std::string& namedFile);

} // namespace cli
