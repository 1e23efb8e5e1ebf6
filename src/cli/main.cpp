// chiffrolan-cli: the program's encryption and decryption runs for files and pipes.
#include "cli/Arguments.h"
#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Run.h"
#include "facts/BuildFacts.h"

#include <QTextStream>
#include <new>
#include <variant>

int main(int argc, char** argv)
{
    cli::cleanup::installHandlers();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const cli::Request request = cli::parseArguments(argc, argv);

    if (std::holds_alternative<cli::ShowHelp>(request)) {
        out << cli::texts::Help;
        return cli::Done;
    }
    if (std::holds_alternative<cli::ShowVersion>(request)) {
        out << cli::texts::version(QString::fromLatin1(facts::Version));
        return cli::Done;
    }
    if (const auto* wrong = std::get_if<cli::UsageError>(&request)) {
        err << cli::texts::Name << ": " << wrong->message << '\n' << cli::texts::TryHelp << '\n';
        return cli::Refused;
    }
    try {
        cli::run(std::get<cli::RunRequest>(request));
    } catch (const cli::Failure& failure) {
        err << cli::texts::Name << ": " << failure.message << '\n';
        return failure.status;
    } catch (const std::bad_alloc&) {
        // Caught, so that the temporary output file is removed on the way out.
        err << cli::texts::Name << ": " << cli::texts::OutOfMemory << '\n';
        return cli::FileProblem;
    }
    return cli::Done;
}
