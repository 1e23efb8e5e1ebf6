#include "cli/Run.h"

#include "cli/AlphabetChoice.h"
#include "cli/CliTexts.h"
#include "cli/Input.h"
#include "cli/Output.h"
#include "cli/Password.h"
#include "codec/StreamRuns.h"
#include "codec/TextRuns.h"

#include <QTextStream>
#include <system_error>

namespace cli {
namespace {

QString describeProblem(const codec::TextProblem& problem, const RunRequest& request)
{
    const QString where = texts::place(request.input, problem.line, problem.column);
    switch (problem.kind) {
    case codec::TextProblem::Kind::InvalidUtf8:
        return texts::invalidUtf8(where);
    case codec::TextProblem::Kind::NulCharacter:
        return texts::nulCharacter(where);
    case codec::TextProblem::Kind::Uncarriable:
        break;
    }
    return request.command == Command::Encrypt
               ? texts::uncarriableToEncrypt(where, problem.character)
               : texts::uncarriableToDecrypt(where, problem.character);
}

void warn(const QString& message)
{
    QTextStream(stderr) << texts::Name << ": " << message << '\n';
}

// Feeds the whole input to a run; false when the run stopped before the end.
template <class StreamRun> bool feedAll(Input& input, StreamRun& run)
{
    for (;;) {
        const std::string_view piece = input.next();
        if (piece.empty())
            return run.finish();
        if (!run.feed(piece.data(), piece.size()))
            return false;
    }
}

} // namespace

void run(const RunRequest& request)
{
    const std::u16string alphabet = chooseAlphabet(request.alphabetFile);
    Input input(request.input);
    Output output(request.output);
    const std::u16string password = readPassword(request);

    try {
        if (request.command == Command::Encrypt) {
            if (password.size() > codec::PasswordPrefixLength)
                warn(texts::longPassword(qsizetype(password.size())));
            codec::StreamEncryptor encryptor(codec::PasswordPrefix(password), alphabet, output);
            const bool whole = feedAll(input, encryptor);
            if (encryptor.problem())
                throw Failure{Refused, describeProblem(*encryptor.problem(), request)};
            if (whole && encryptor.lines() == 0)
                throw Failure{Refused, texts::EmptyToEncrypt};
        } else {
            codec::StreamDecryptor decryptor(password, alphabet, output);
            feedAll(input, decryptor);
            if (decryptor.problem())
                throw Failure{Refused, describeProblem(*decryptor.problem(), request)};
            if (decryptor.lines() == 0)
                throw Failure{Refused, texts::EmptyToDecrypt};
            if (decryptor.check() != codec::StreamDecryptor::Check::Passed)
                throw Failure{WrongPassword,
                              password.size() > codec::PasswordPrefixLength
                                  ? texts::decryptionFailedLong(qsizetype(password.size()))
                                  : texts::DecryptionFailed};
        }
    } catch (const std::system_error& error) {
        throw fileFailure(texts::BlanksFile, error.code().value());
    }
    output.commit();
}

} // namespace cli
