/*
 * Turns the command line into one Request: the arguments are copied so that getopt_long can
 * reorder its own copy, each option it returns is stored in a RunRequest or ends the parse at once
 * with ShowHelp, ShowVersion or a UsageError, and operands are gathered in order. After the loop
 * the operands are checked: the first must name a command, at most one more may name the input,
 * and password and input may not both come from standard input.
 */
#include "cli/Arguments.h"

#include "cli/CliTexts.h"

#include <climits>
#include <getopt.h>
#include <optional>
#include <vector>

namespace cli {
namespace {

// Short options carry their own character as code; the long-only ones start at 256, so no
// character getopt_long can return is mistaken for one of them.
enum OptionCode {
    Operand = 1, // what getopt_long returns for an argument that is no option, in order
    Output = 'o',
    Quiet = 'q',
    Help = 'h',
    Version = 256,
    PasswordFile,
    PasswordDescriptor,
    Alphabet,
};

// The all-null entry ends the table; the loops below stop at it by testing o->name, and
// getopt_long writes the matched entry's position here into index.
const option LongOptions[] = {
    {"ausgabe", required_argument, nullptr, Output},
    {"passwort-datei", required_argument, nullptr, PasswordFile},
    {"passwort-fd", required_argument, nullptr, PasswordDescriptor},
    {"alphabet", required_argument, nullptr, Alphabet},
    {"leise", no_argument, nullptr, Quiet},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};
// "-": operands come back in order, whatever POSIXLY_CORRECT says; ":": a missing value is told
// apart from an unknown option.
constexpr char ShortOptions[] = "-:o:qh";

// rfind(..., 0) == 0 is a prefix test, so "--passwort=geheim" is caught as well as the bare forms,
// and the user gets the reason instead of "unknown option".
bool isPasswordOnCommandLine(const std::string& arg)
{
    return arg == "-p" || arg == "--passwort" || arg.rfind("--passwort=", 0) == 0;
}

// Why getopt_long refused a long option: none begins so, or several do.
QString refusedLongOption(const std::string& arg)
{
    // The name stops at '=' and each long option it begins counts: "--a=x" gives "--a", which
    // begins both "--ausgabe" and "--alphabet", so it is ambiguous; "--z" begins none and is
    // unknown.
    const std::string name = arg.substr(0, arg.find('='));
    QStringList matches;
    for (const option* o = LongOptions; o->name; ++o) {
        const std::string full = std::string("--") + o->name;
        if (full.rfind(name, 0) == 0)
            matches << texts::quotedName(full);
    }
    return matches.size() > 1 ? texts::ambiguousOption(name, matches) : texts::unknownOption(arg);
}

// At most nine digits keeps std::stoi below INT_MAX, so it cannot throw; a sign, a space or an
// empty value gives nullopt, so "-1" and "+3" are refused.
std::optional<int> descriptorNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

} // namespace

Request parseArguments(int argc, const char* const* argv)
{
    // getopt_long reorders its copy of the arguments.
    std::vector<std::string> args(argv, argv + argc);
    // The pointers point into the strings of args, so args must not grow or shrink while they are
    // used; the closing nullptr matches argv's own end.
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    RunRequest request;
    std::vector<std::string> operands;
    // glibc takes optind 0 as a request to reset its internal state as well, which 1 would not do.
    optind = 0; // a full start, also for a second call
    opterr = 0; // the messages are the command's own
    for (;;) {
        // Stays -1 when a short option matched, which is how the missing-value message below tells
        // "-o" from "--ausgabe".
        int index = -1;
        const int code = getopt_long(argc, pointers.data(), ShortOptions, LongOptions, &index);
        if (code == -1)
            break;
        // optarg is null for an option without a value; an empty string then stands for "no
        // value".
        const std::string value = optarg ? optarg : "";
        // The last argument getopt_long consumed; it is read only for ':' and '?', where no
        // separate value was consumed, so it is the option as typed.
        const std::string typed = optind > 0 ? pointers[optind - 1] : "";
        switch (code) {
        // Because ShortOptions begins with '-', each operand arrives here with code 1 and its text
        // in optarg, so operands keep their order among the options.
        case Operand:
            operands.push_back(value);
            break;
        case Help:
            return ShowHelp{};
        case Version:
            return ShowVersion{};
        case Quiet:
            request.quiet = true;
            break;
        case Output:
        case PasswordFile:
        case Alphabet:
            // "--ausgabe=" or "-o ''" gives an empty value, which is refused because an empty path
            // inside RunRequest already means the standard stream.
            if (value.empty()) {
                const std::string name =
                    index >= 0 ? std::string("--") + LongOptions[index].name : "-o";
                return UsageError{texts::optionNeedsFile(name)};
            }
            // "-" becomes the empty path of standard output; for the password file it becomes
            // descriptor 0, i.e. standard input.
            if (code == Output)
                request.output = value == "-" ? std::string() : value;
            else if (code == Alphabet)
                request.alphabetFile = value;
            else if (value == "-")
                request.password = {PasswordSource::Kind::Descriptor, {}, 0};
            else
                request.password = {PasswordSource::Kind::File, value, -1};
            break;
        // "--passwort-fd=3" gives descriptor 3; "--passwort-fd=x" is refused with the value
        // quoted.
        case PasswordDescriptor:
            if (const auto number = descriptorNumber(value))
                request.password = {PasswordSource::Kind::Descriptor, {}, *number};
            else
                return UsageError{texts::notADescriptor(value)};
            break;
        // The leading ':' in ShortOptions makes getopt_long return ':' rather than '?' here; a
        // long option is named as typed, a short one is rebuilt, e.g. "-o".
        case ':': // a value missing at the end
            if (optopt == PasswordDescriptor)
                return UsageError{texts::notADescriptor({})};
            return UsageError{texts::optionNeedsFile(
                typed.rfind("--", 0) == 0 ? typed : std::string{'-', char(optopt)})};
        default: // '?'
            // optopt: 0 for a long option that is unknown or not unique, the option for a value
            // given to one that takes none, the character for an unknown short option.
            if (optopt == 0)
                return UsageError{isPasswordOnCommandLine(typed) ? texts::PasswordNeverOnCommandLine
                                                                 : refusedLongOption(typed)};
            // A value given to a long option that takes none sets optopt to its code: "--leise=1"
            // gives 'q', found here as "--leise".
            for (const option* o = LongOptions; o->name; ++o) {
                if (o->val == optopt && o->has_arg == no_argument)
                    return UsageError{texts::optionTakesNoValue(std::string("--") + o->name)};
            }
            // An unknown short option, e.g. "-x" gives "-x"; "-p" is picked out so that it gets
            // the password explanation.
            const std::string shortOption{'-', char(optopt)};
            if (isPasswordOnCommandLine(shortOption))
                return UsageError{texts::PasswordNeverOnCommandLine};
            return UsageError{texts::unknownOption(shortOption)};
        }
    }
    // What stands after "--".
    for (int i = optind; i < argc; ++i)
        operands.push_back(pointers[std::size_t(i)]);

    // With no operand there is no command, even if options were given.
    if (operands.empty())
        return UsageError{texts::NoCommand};
    const std::string& command = operands.front();
    // Both spellings of the decrypt command are accepted; the umlaut form is compared as the UTF-8
    // bytes of the argument.
    if (command == "zerkrypten")
        request.command = Command::Encrypt;
    else if (command == "entschluesseln" || command == "entschlüsseln")
        request.command = Command::Decrypt;
    else
        return UsageError{texts::unknownCommand(command)};
    // With three or more operands, the second and third are named, e.g. "zerkrypten a b" names "a"
    // and "b".
    if (operands.size() > 2)
        return UsageError{texts::twoInputs(operands[1], operands[2])};
    if (operands.size() == 2) {
        // An empty operand is refused here; "-" becomes the empty path that means standard input.
        if (operands[1].empty())
            return UsageError{texts::EmptyFileName};
        request.input = operands[1] == "-" ? std::string() : operands[1];
    }
    // Input from standard input and the password from descriptor 0 would read the same stream,
    // e.g. "--passwort-datei=-" with no input file.
    if (request.input.empty() && request.password.kind == PasswordSource::Kind::Descriptor &&
        request.password.descriptor == 0)
        return UsageError{texts::BothFromStandardInput};
    return request;
}

} // namespace cli
