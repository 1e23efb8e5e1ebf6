#include "ui/main_window/EncryptionAlphabet.h"

#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetFile.h"
#include "storage/FileError.h"
#include "ui/U16.h"
#include "ui/main_window/MainWindowTexts.h"

namespace mainwindow {

std::variant<QString, AlphabetRefusal> encryptionAlphabet(const QString& programFolder)
{
    const QString path = programFolder + QStringLiteral("Alphabet.txt");
    const auto file = storage::readAlphabetFile(path);
    if (!file)
        return QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet));
    if (file->errorCode != 0)
        return AlphabetRefusal{texts::badAlphabetFile(
            path, texts::alphabetUnreadable(storage::FileError::textFor(file->errorCode)))};

    const QString problem =
        texts::alphabetProblem(codec::CheckAlphabet(u16(file->text)), file->text.size());
    if (problem.isEmpty())
        return file->text;
    return AlphabetRefusal{texts::badAlphabetFile(path, problem)};
}

} // namespace mainwindow
