#pragma once

#include <QString>
#include <QStringList>
#include <variant>

namespace mainwindow {

// The encryption alphabet in force: the first file Alphabet.txt in the given folders, in their
// order, when there is one; the built-in alphabet otherwise. A file that cannot serve gives a
// message for the user instead; the folders after it are not tried.
struct AlphabetRefusal
{
    QString message;
};
std::variant<QString, AlphabetRefusal> encryptionAlphabet(const QStringList& folders);

} // namespace mainwindow
