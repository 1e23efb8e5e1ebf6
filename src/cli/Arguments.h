#pragma once

#include <QString>
#include <string>
#include <variant>

namespace cli {

enum class Command { Encrypt, Decrypt };

// Where the password comes from: asked on the terminal, the first line of a file, or the first
// line read from an open descriptor (standard input is descriptor 0).
struct PasswordSource
{
    enum class Kind { Terminal, File, Descriptor };
    Kind kind = Kind::Terminal;
    std::string file;
    int descriptor = -1;
};

// A run the command line asks for. Paths are kept as the bytes the system gave, so that any file
// name works; empty: standard input, standard output, the program's own alphabet.
struct RunRequest
{
    Command command = Command::Encrypt;
    std::string input;
    std::string output;
    PasswordSource password;
    std::string alphabetFile;
    bool quiet = false; // no warnings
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

// Reads the command line as GNU tools do: options anywhere (the last of a repeated one wins, a
// long one may be cut short while it stays unique, short ones may be bundled), "--" ends them,
// "-" names the standard stream. The first operand is the command, the second the input file.
Request parseArguments(int argc, const char* const* argv);

} // namespace cli
