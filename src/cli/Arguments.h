#pragma once

#include <QString>
#include <string>
#include <variant>

namespace cli {

enum class Command { Encrypt, Decrypt };

// A run the command line asks for. Paths are kept as the bytes the system gave, so that any file
// name works; empty: standard input, standard output, the password from the terminal, the
// program's own alphabet.
struct RunRequest
{
    Command command = Command::Encrypt;
    std::string input;
    std::string output;
    std::string passwordFile;
    std::string alphabetFile;
};

struct ShowHelp
{
};
struct ShowVersion
{
};
// Wrong use, with the German message that says what is wrong.
struct UsageError
{
    QString message;
};

using Request = std::variant<RunRequest, ShowHelp, ShowVersion, UsageError>;

// Reads the command line: the command first, then options and at most one file in any order;
// "--" ends the options, and "-" names standard input.
Request parseArguments(int argc, const char* const* argv);

} // namespace cli
