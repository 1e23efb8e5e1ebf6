#include "cli/Run.h"

#include "cli/AlphabetChoice.h"
#include "cli/BlankSpill.h"
#include "cli/CliTexts.h"
#include "cli/Input.h"
#include "cli/Output.h"
#include "cli/Password.h"
#include "cli/Streams.h"
#include "codec/StreamRuns.h"
#include "codec/TextRuns.h"

namespace cli {
namespace {

// The byte order marks of the Unicode forms other than UTF-8, longest first.
struct OtherForm
{
    std::string_view mark;
    const char* name;
};
constexpr OtherForm OtherForms[] = {
    {{"\xFF\xFE\0\0", 4}, "UTF-32LE"},
    {{"\0\0\xFE\xFF", 4}, "UTF-32BE"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

QString describeProblem(const codec::TextProblem& problem, Command command, const Input& input,
                        const std::string& inputPath)
{
    // A text in another Unicode form fails on its first character; its mark says which form.
    if (problem.line == 1 && problem.column == 1) {
        for (const OtherForm& form : OtherForms) {
            if (input.head().starts_with(form.mark))
                return texts::wrongUnicodeForm(input.name(), QString::fromLatin1(form.name));
        }
    }
    const QString where = texts::place(inputPath, problem.line, problem.column);
    switch (problem.kind) {
    case codec::TextProblem::Kind::InvalidUtf8:
        return texts::invalidUtf8(where);
    case codec::TextProblem::Kind::NulCharacter:
        return texts::nulCharacter(where);
    case codec::TextProblem::Kind::Uncarriable:
        break;
    }
    return command == Command::Encrypt ? texts::uncarriableToEncrypt(where, problem.character)
                                       : texts::uncarriableToDecrypt(where, problem.character);
}

// Feeds the whole input to a run.
template <class StreamRun> void feedAll(Input& input, StreamRun& run)
{
    for (;;) {
        const std::string_view piece = input.next();
        if (piece.empty()) {
            run.finish();
            return;
        }
        if (!run.feed(piece.data(), piece.size()))
            return;
    }
}

} // namespace

void run(const RunRequest& request)
{
    const std::u16string alphabet = chooseAlphabet(request.alphabetFile);
    Input input(request.input);
    Output output(request.output);
    // Appending the result to the text being read would never end.
    if (output.isStandardOutput() && input.isSameFileAs(1))
        throw Failure{Refused, texts::inputIsOutput(request.input)};
    // The result would take the place of the password it was made with.
    if (const auto passwordFile = passwordFileStatus(request.password);
        passwordFile && output.takesThePlaceOf(*passwordFile))
        throw Failure{Refused, texts::passwordIsOutput(passwordSourceName(request.password))};
    const std::u16string password = readPassword(request.command, request.password);

    if (request.command == Command::Encrypt) {
        if (password.size() > codec::PasswordPrefixLength && !request.quiet)
            streams::printMessage(texts::longPassword(qsizetype(password.size())));
        BlankSpill spill;
        codec::StreamEncryptor encryptor(codec::PasswordPrefix(password), alphabet, output,
                                         codec::StreamKernels::best(), &spill);
        feedAll(input, encryptor);
        if (encryptor.problem())
            throw Failure{Refused, describeProblem(*encryptor.problem(), request.command, input,
                                                   request.input)};
    } else {
        codec::StreamDecryptor decryptor(password, alphabet, output);
        feedAll(input, decryptor);
        if (decryptor.problem())
            throw Failure{Refused, describeProblem(*decryptor.problem(), request.command, input,
                                                   request.input)};
        // An empty text decrypts to an empty text, as it encrypts to one.
        if (decryptor.lines() > 0 && decryptor.check() != codec::StreamDecryptor::Check::Passed)
            throw Failure{WrongPassword,
                          password.size() > codec::PasswordPrefixLength
                              ? texts::decryptionFailedLong(qsizetype(password.size()))
                              : texts::DecryptionFailed};
    }
    output.commit();
}

} // namespace cli
