#include "cli/Arguments.h"

#include "cli/CliTexts.h"

#include <vector>

namespace cli {
namespace {

using texts::displayInput;
using texts::displayName;

// The options that take a file, by every name they answer to.
struct FileOption
{
    std::string longName;
    std::string shortName;
    std::string RunRequest::*target;
};
const FileOption FileOptions[] = {
    {"--ausgabe", "-o", &RunRequest::output},
    {"--passwort-datei", "", &RunRequest::passwordFile},
    {"--alphabet", "", &RunRequest::alphabetFile},
};

// The option `arg` names, with its value when the argument carries one ("--x=F", "-oF").
const FileOption* matchOption(const std::string& arg, std::string& value, bool& hasValue)
{
    for (const FileOption& option : FileOptions) {
        if (arg == option.longName || (!option.shortName.empty() && arg == option.shortName))
            return &option;
        if (arg.rfind(option.longName + '=', 0) == 0) {
            value = arg.substr(option.longName.size() + 1);
            hasValue = true;
            return &option;
        }
        if (!option.shortName.empty() && arg.rfind(option.shortName, 0) == 0) {
            value = arg.substr(option.shortName.size());
            hasValue = true;
            return &option;
        }
    }
    return nullptr;
}

} // namespace

Request parseArguments(int argc, const char* const* argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);

    // --help and --version win wherever they stand before a "--".
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return ShowHelp{};
        if (arg == "--version")
            return ShowVersion{};
    }
    if (args.empty())
        return UsageError{texts::NoCommand};

    RunRequest request;
    const std::string& command = args.front();
    if (command == "zerkrypten")
        request.command = Command::Encrypt;
    else if (command == "entschluesseln" || command == "entschlüsseln")
        request.command = Command::Decrypt;
    else
        return UsageError{texts::unknownCommand(displayName(command))};

    bool inputGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (inputGiven)
                return UsageError{texts::twoInputs(displayInput(request.input), displayInput(arg))};
            inputGiven = true;
            request.input = arg == "-" ? std::string() : arg;
            if (arg.empty())
                return UsageError{texts::EmptyFileName};
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--passwort" || arg.rfind("--passwort=", 0) == 0 || arg == "-p")
            return UsageError{texts::PasswordNeverOnCommandLine};

        std::string value;
        bool hasValue = false;
        const FileOption* option = matchOption(arg, value, hasValue);
        if (!option)
            return UsageError{texts::unknownOption(displayName(arg))};
        if (!hasValue) {
            if (i + 1 >= args.size())
                return UsageError{texts::optionNeedsFile(displayName(arg))};
            value = args[++i];
        }
        if (value.empty())
            return UsageError{texts::optionNeedsFile(displayName(option->longName))};
        std::string& target = request.*(option->target);
        if (!target.empty())
            return UsageError{texts::optionTwice(displayName(option->longName))};
        target = value;
    }
    return request;
}

} // namespace cli
