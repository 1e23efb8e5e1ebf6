#include "ui/main_window/EncryptionAlphabet.h"

#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetFile.h"
#include "storage/FileError.h"
#include "storage/FixedNames.h"
#include "storage/U16.h"
#include "ui/main_window/MainWindowTexts.h"

namespace mainwindow {

std::variant<QString, AlphabetRefusal> encryptionAlphabet(const QStringList& folders)
{
    QString path;
    std::optional<storage::AlphabetFile> file;
    for (const QString& folder : folders) {
        path = folder + storage::names::AlphabetFile;
        file = storage::readAlphabetFile(path);
        if (file)
            break;
    }
    if (!file)
        return QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet));
    if (file->errorCode != 0)
        return AlphabetRefusal{texts::badAlphabetFile(
            path, texts::alphabetUnreadable(storage::FileError::textFor(file->errorCode)))};

    const auto check = codec::CheckAlphabet(u16(file->text));
    switch (check.problem) {
    case codec::AlphabetProblem::None:
        return file->text;
    case codec::AlphabetProblem::WrongLength:
        return AlphabetRefusal{
            texts::badAlphabetFile(path, texts::alphabetWrongLength(file->text.size()))};
    case codec::AlphabetProblem::Repeated:
        return AlphabetRefusal{texts::badAlphabetFile(
            path, texts::alphabetRepeated(check.character, check.position, check.firstSeen))};
    case codec::AlphabetProblem::NotPrintable:
        return AlphabetRefusal{texts::badAlphabetFile(
            path, texts::alphabetNotPrintable(check.character, check.position))};
    }
    return AlphabetRefusal{};
}

} // namespace mainwindow
