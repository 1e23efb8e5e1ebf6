#include "cli/Password.h"

#include "cli/Cleanup.h"
#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/Streams.h"
#include "codec/TextRuns.h"
#include "storage/FileErrorTexts.h"

#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr std::size_t MaxLine = 64 * 1024;
constexpr int Tries = 3;

// The first line the descriptor gives, without its line break. Read a byte at a time, so that
// nothing after the line is taken from a pipe or terminal that others read on.
std::string firstLine(int fd, const QString& what)
{
    std::string line;
    char c = 0;
    while (line.size() < MaxLine) {
        const ssize_t got = streams::readSome(fd, &c, 1);
        if (got < 0)
            throw fileFailure(what, errno);
        if (got == 0 || c == '\n' || c == '\r')
            break;
        line += c;
    }
    return line;
}

std::string firstLineOfFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw fileFailure(texts::passwordFile(path), errno);
    try {
        std::string line = firstLine(fd, texts::passwordFile(path));
        ::close(fd);
        return line;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

// Writes to the terminal; a prompt that does not arrive is no reason to stop.
void say(int tty, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    streams::writeAll(tty, bytes.constData(), std::size_t(bytes.size()));
}

// One line from the terminal with its echo off, from before the question shows until the answer
// is in, across a stop (Ctrl+Z) and continue; the echo comes back on every way out.
std::string askOnce(int tty, const QString& prompt)
{
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        const cleanup::SignalsHeld held;
        cleanup::setTerminal(tty, &saved, &silent);
        ::tcsetattr(tty, TCSANOW, &silent); // keeps what was typed ahead
    }
    say(tty, prompt);
    std::string line;
    try {
        line = firstLine(tty, texts::Terminal);
    } catch (...) {
        if (isTerminal)
            ::tcsetattr(tty, TCSANOW, &saved);
        cleanup::setTerminal(-1, nullptr, nullptr);
        throw;
    }
    if (isTerminal) {
        const cleanup::SignalsHeld held;
        cleanup::setTerminal(-1, nullptr, nullptr);
        ::tcsetattr(tty, TCSANOW, &saved);
    }
    say(tty, QStringLiteral("\n"));
    return line;
}

std::string askOnTerminal(bool twice)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        throw Failure{Refused, texts::NoTerminal};
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{tty};
    for (int tries = 1;; ++tries) {
        std::string first = askOnce(tty, texts::PasswordPrompt);
        if (!twice || first.empty() || askOnce(tty, texts::PasswordAgainPrompt) == first)
            return first;
        if (tries == Tries)
            throw Failure{Refused, texts::PasswordsDiffer};
        say(tty, texts::PasswordsDifferAgain);
    }
}

} // namespace

std::optional<struct stat> passwordFileStatus(const PasswordSource& source)
{
    struct stat status
    {
    };
    switch (source.kind) {
    case PasswordSource::Kind::Terminal:
        return std::nullopt;
    case PasswordSource::Kind::File:
        if (::stat(source.file.c_str(), &status) != 0)
            return std::nullopt;
        break;
    case PasswordSource::Kind::Descriptor:
        if (::fstat(source.descriptor, &status) != 0)
            return std::nullopt;
        break;
    }
    return S_ISREG(status.st_mode) ? std::optional(status) : std::nullopt;
}

QString passwordSourceName(const PasswordSource& source)
{
    return source.kind == PasswordSource::Kind::File ? texts::quotedName(source.file)
                                                     : texts::passwordDescriptor(source.descriptor);
}

std::u16string readPassword(Command command, const PasswordSource& source)
{
    std::string bytes;
    QString ofSource;
    switch (source.kind) {
    case PasswordSource::Kind::Terminal:
        bytes = askOnTerminal(command == Command::Encrypt);
        if (bytes.empty())
            throw Failure{Refused, texts::NoPassword};
        break;
    case PasswordSource::Kind::File:
        bytes = firstLineOfFile(source.file);
        ofSource = texts::ofPasswordFile(source.file);
        break;
    case PasswordSource::Kind::Descriptor: {
        // A descriptor open only for writing would say "not open" at the read; it is open, but
        // not for reading.
        const int flags = ::fcntl(source.descriptor, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_WRONLY)
            throw Failure{FileProblem,
                          storage::texts::fileError(texts::passwordDescriptor(source.descriptor),
                                                    storage::texts::NotOpenForReading)};
        bytes = firstLine(source.descriptor, texts::passwordDescriptor(source.descriptor));
        ofSource = texts::ofPasswordDescriptor(source.descriptor);
        break;
    }
    }
    if (bytes.empty())
        throw Failure{Refused, texts::emptyPasswordLine(ofSource)};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        throw Failure{Refused, ofSource.isEmpty() ? texts::PasswordNotUtf8
                                                  : texts::passwordLineNotUtf8(ofSource)};
    std::u16string text = password.toStdU16String();
    if (const auto found = codec::FindUncarriableCharacter(text))
        throw Failure{Refused, texts::uncarriablePassword(found->character)};
    return text;
}

} // namespace cli
