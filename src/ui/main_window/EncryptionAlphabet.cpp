#include "ui/main_window/EncryptionAlphabet.h"

#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetFile.h"
#include "storage/FileError.h"
#include "ui/U16.h"
#include "ui/main_window/MainWindowTexts.h"

namespace mainwindow {

std::variant<QString, AlphabetRefusal> encryptionAlphabet(const QStringList& folders)
{
    QString path;
    std::optional<storage::AlphabetFile> file;
    for (const QString& folder : folders) {
        path = folder + QStringLiteral("Alphabet.txt");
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
        return AlphabetRefusal{
            texts::badAlphabetFile(path, texts::alphabetRepeated(check.character))};
    case codec::AlphabetProblem::OutOfRange:
        return AlphabetRefusal{
            texts::badAlphabetFile(path, texts::alphabetOutOfRange(check.character))};
    }
    return AlphabetRefusal{};
}

} // namespace mainwindow
