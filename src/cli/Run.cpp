#include "cli/Run.h"

#include "cli/AlphabetChoice.h"
#include "cli/CliTexts.h"
#include "cli/Output.h"
#include "cli/Password.h"
#include "codec/StreamRuns.h"
#include "codec/TextRuns.h"

#include <QTextStream>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace cli {
namespace {

// The input: a file, or standard input.
class Input
{
public:
    explicit Input(const std::string& path) : m_path(path)
    {
        if (!path.empty() && (m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0)
            throw fileFailure(texts::inputFile(path), errno);
    }
    ~Input()
    {
        if (!m_path.empty())
            ::close(m_fd);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next bytes; 0 at the end.
    std::size_t read(char* buffer, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw fileFailure(texts::inputFile(m_path), errno);
        }
    }

private:
    std::string m_path;
    int m_fd = 0;
};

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
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const std::size_t got = input.read(buffer.data(), buffer.size());
        if (got == 0)
            return run.finish();
        if (!run.feed(buffer.data(), got))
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
                throw Failure{WrongPassword, texts::DecryptionFailed};
        }
    } catch (const std::system_error& error) {
        throw fileFailure(texts::BlanksFile, error.code().value());
    }
    output.commit();
}

} // namespace cli
