#include "cli/Password.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "codec/TextRuns.h"

#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr std::size_t MaxLine = 64 * 1024;

std::string firstLine(const std::string& bytes)
{
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

std::string readPasswordFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fileFailure(texts::passwordFile(path), errno);
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < MaxLine && bytes.find_first_of("\r\n") == std::string::npos) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw fileFailure(texts::passwordFile(path), error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return firstLine(bytes);
}

// Writes to the terminal; a prompt that does not arrive is no reason to stop.
void say(int tty, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(tty, bytes.constData(), bytes.size());
}

// One line from the terminal with its echo off; the echo comes back even when a signal ends the
// command meanwhile.
std::string askOnce(int tty, const QString& prompt)
{
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    // The echo goes off before the question shows: nothing typed in answer is ever echoed.
    if (isTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        cleanup::setTerminal(tty, &saved);
        ::tcsetattr(tty, TCSANOW, &silent); // keeps what was typed ahead
    }
    say(tty, prompt);
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(tty, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n' || c == '\r' || line.size() >= MaxLine)
            break;
        line += c;
    }
    if (isTerminal) {
        ::tcsetattr(tty, TCSANOW, &saved);
        cleanup::setTerminal(-1, nullptr);
    }
    say(tty, QStringLiteral("\n"));
    return line;
}

std::string askOnTerminal(bool twice)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        throw Failure{Refused, texts::NoTerminal};
    const std::string first = askOnce(tty, texts::PasswordPrompt);
    if (twice && !first.empty() && askOnce(tty, texts::PasswordAgainPrompt) != first) {
        ::close(tty);
        throw Failure{Refused, texts::PasswordsDiffer};
    }
    ::close(tty);
    return first;
}

} // namespace

std::u16string readPassword(const RunRequest& request)
{
    const bool fromFile = !request.passwordFile.empty();
    const std::string bytes = fromFile ? readPasswordFile(request.passwordFile)
                                       : askOnTerminal(request.command == Command::Encrypt);
    if (bytes.empty())
        throw Failure{Refused, fromFile ? texts::emptyPasswordFile(request.passwordFile)
                                        : texts::NoPassword};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        throw Failure{Refused, fromFile ? texts::passwordFileNotUtf8(request.passwordFile)
                                        : texts::PasswordNotUtf8};
    std::u16string text = password.toStdU16String();
    if (const auto found = codec::FindUncarriableCharacter(text))
        throw Failure{Refused, texts::uncarriablePassword(found->character)};
    return text;
}

} // namespace cli
