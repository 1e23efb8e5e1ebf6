// chiffrolan-cli: the program's encryption and decryption runs for files and pipes.
#include "cli/Arguments.h"
#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/Run.h"
#include "cli/Streams.h"
#include "facts/BuildFacts.h"

#include <new>
#include <variant>

namespace {

// The help or the version on standard output; a write that fails is a file error like any other.
int show(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (const int error = cli::streams::writeAll(1, bytes.constData(), std::size_t(bytes.size()))) {
        cli::streams::printMessage(cli::fileFailure(cli::texts::outputFile({}), error).message);
        return cli::FileProblem;
    }
    return cli::Done;
}

} // namespace

int main(int argc, char** argv)
{
    cli::streams::keepStandardStreamsOpen();
    cli::cleanup::installHandlers();
    const cli::Request request = cli::parseArguments(argc, argv);

    if (std::holds_alternative<cli::ShowHelp>(request))
        return show(cli::texts::Help);
    if (std::holds_alternative<cli::ShowVersion>(request))
        return show(cli::texts::version(QString::fromLatin1(facts::Version)));
    if (const auto* wrong = std::get_if<cli::UsageError>(&request)) {
        cli::streams::printMessage(wrong->message);
        const QByteArray tryHelp = (cli::texts::TryHelp + u'\n').toUtf8();
        cli::streams::writeAll(2, tryHelp.constData(), std::size_t(tryHelp.size()));
        return cli::Refused;
    }
    try {
        cli::run(std::get<cli::RunRequest>(request));
    } catch (const cli::Failure& failure) {
        cli::streams::printMessage(failure.message);
        return failure.status;
    } catch (const std::bad_alloc&) {
        // Caught, so that the temporary output file is removed on the way out.
        cli::streams::printMessage(cli::texts::OutOfMemory);
        return cli::FileProblem;
    }
    return cli::Done;
}
