/*
 * Finds the first Alphabet.txt in the given folders, falls back to the built-in alphabet, and
 * checks a file's text before using it.
 */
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
        // Folders are joined by plain concatenation, so each must end with '/'.
        path = folder + QStringLiteral("Alphabet.txt");
        file = storage::readAlphabetFile(path);
        // Any value, even one carrying a read error, ends the search, and path keeps that file's
        // name for the message.
        if (file)
            break;
    }
    // No file in any folder, or no folders at all.
    if (!file)
        return QString::fromStdU16String(std::u16string(codec::EncryptionAlphabet));
    if (file->errorCode != 0)
        return AlphabetRefusal{texts::badAlphabetFile(
            path, texts::alphabetUnreadable(storage::FileError::textFor(file->errorCode)))};

    // The check's result and the text's length become a message; an empty one means the alphabet
    // is accepted.
    const QString problem =
        texts::alphabetProblem(codec::CheckAlphabet(u16(file->text)), file->text.size());
    if (problem.isEmpty())
        return file->text;
    return AlphabetRefusal{texts::badAlphabetFile(path, problem)};
}

} // namespace mainwindow
