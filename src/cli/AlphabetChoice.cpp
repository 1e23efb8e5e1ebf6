#include "cli/AlphabetChoice.h"

#include "cli/CliTexts.h"
#include "cli/Failure.h"
#include "cli/ProgramFolder.h"
#include "storage/AlphabetInForce.h"
#include "storage/SettingsFolder.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <sys/stat.h>

namespace cli {

std::u16string chooseAlphabet(const std::string& namedFile)
{
    std::optional<storage::AlphabetInForce> choice;
    if (namedFile.empty()) {
        // The program's own: Alphabet.txt in the settings folder, then in the program folder.
        const QString folder = QFile::decodeName(programFolder().c_str());
        choice = storage::alphabetInForce(storage::alphabetFolders(
            folder,
            storage::chooseSettingsFolder(folder, QProcessEnvironment::systemEnvironment())));
    } else {
        choice = storage::alphabetFromFile(QFile::decodeName(namedFile.c_str()));
        if (!choice) {
            // Named but no file: missing, or a folder or the like in its place.
            struct stat existing
            {
            };
            throw fileFailure(texts::alphabetFile(namedFile),
                              ::stat(namedFile.c_str(), &existing) == 0 ? EISDIR : errno);
        }
    }
    switch (choice->source) {
    case storage::AlphabetInForce::Source::Unreadable:
        throw Failure{FileProblem, choice->refusal};
    case storage::AlphabetInForce::Source::Unusable:
        throw Failure{Refused, choice->refusal};
    case storage::AlphabetInForce::Source::BuiltIn:
    case storage::AlphabetInForce::Source::File:
        break;
    }
    return choice->alphabet.toStdU16String();
}

} // namespace cli
