#include "cli/AlphabetChoice.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/ProgramFolder.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetInForce.h"
#include "storage/FixedNames.h"
#include "storage/SettingsFolder.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

// Why a file that is there cannot be read: the errno of opening it or of reading from it.
int readingError(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    char byte = 0;
    const int error = ::read(fd, &byte, 1) < 0 ? errno : 0;
    ::close(fd);
    return error;
}

std::u16string accept(const storage::AlphabetInForce& choice, const QString& path)
{
    switch (choice.source) {
    case storage::AlphabetInForce::Source::Unreadable:
        if (const int error = readingError(path))
            throw fileFailure(texts::alphabetFile(QFile::encodeName(path).toStdString()), error);
        throw Failure{FileProblem, choice.refusal};
    case storage::AlphabetInForce::Source::Unusable:
        throw Failure{Refused, choice.refusal};
    case storage::AlphabetInForce::Source::BuiltIn:
    case storage::AlphabetInForce::Source::File:
        break;
    }
    return choice.alphabet.toStdU16String();
}

} // namespace

std::u16string chooseAlphabet(const std::string& namedFile)
{
    if (!namedFile.empty()) {
        const QString path = QFile::decodeName(namedFile.c_str());
        const auto choice = storage::alphabetFromFile(path);
        if (!choice) {
            // Named but no file: missing, or a folder or the like in its place.
            struct stat existing
            {
            };
            throw fileFailure(texts::alphabetFile(namedFile),
                              ::stat(namedFile.c_str(), &existing) == 0 ? EISDIR : errno);
        }
        return accept(*choice, path);
    }
    // The program's own: Alphabet.txt in the settings folder, then in the program folder, the
    // first that is there.
    const QString folder = QFile::decodeName(programFolder().c_str());
    const QStringList folders = storage::alphabetFolders(
        folder, storage::chooseSettingsFolder(folder, QProcessEnvironment::systemEnvironment()));
    for (const QString& candidate : folders) {
        const QString path = candidate + storage::names::AlphabetFile;
        if (const auto choice = storage::alphabetFromFile(path))
            return accept(*choice, path);
    }
    return std::u16string(codec::EncryptionAlphabet);
}

} // namespace cli
