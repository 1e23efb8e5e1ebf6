#pragma once

#include <QString>
#include <variant>

namespace mainwindow {

// The encryption alphabet in force: the file Alphabet.txt in the program folder when there is one,
// the built-in alphabet otherwise. A file that cannot serve gives a message for the user instead.
struct AlphabetRefusal
{
    QString message;
};
std::variant<QString, AlphabetRefusal> encryptionAlphabet(const QString& programFolder);

} // namespace mainwindow
