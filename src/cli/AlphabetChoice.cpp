#include "cli/AlphabetChoice.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/ProgramFolder.h"
#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetFile.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace cli {

std::u16string chooseAlphabet(const std::string& namedFile)
{
    const std::string path = namedFile.empty() ? alphabetFilePath(programFolder()) : namedFile;
    const QString shown = texts::displayName(path);
    const auto file = storage::readAlphabetFile(QFile::decodeName(path.c_str()));
    if (!file) {
        if (namedFile.empty())
            return std::u16string(codec::EncryptionAlphabet);
        // Named but no file: missing, or a folder or the like in its place.
        struct stat existing
        {
        };
        throw fileFailure(texts::alphabetFile(namedFile),
                          ::stat(namedFile.c_str(), &existing) == 0 ? EISDIR : errno);
    }
    if (file->errorCode != 0)
        throw Failure{FileProblem, storage::texts::badAlphabetFile(
                                       shown, storage::texts::alphabetUnreadable(
                                                  storage::FileError::textFor(file->errorCode)))};
    std::u16string alphabet = file->text.toStdU16String();
    const QString problem =
        storage::texts::alphabetProblem(codec::CheckAlphabet(alphabet), file->text.size());
    if (!problem.isEmpty())
        throw Failure{Refused, storage::texts::badAlphabetFile(shown, problem)};
    return alphabet;
}

} // namespace cli
