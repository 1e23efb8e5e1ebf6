#pragma once

#include "codec/AlphabetCheck.h"

#include <QString>

// What the user reads about an alphabet file that cannot serve: the same words in the window and
// in the command.
namespace storage::texts {

inline QString describeCharacter(char32_t c)
{
    return QStringLiteral("„%1“ (U+%2)")
        .arg(QString::fromUcs4(&c, 1), QString::number(c, 16).toUpper().rightJustified(4, u'0'));
}
inline QString badAlphabetFile(const QString& path, const QString& reason)
{
    return QStringLiteral(
               "Die Alphabet-Datei kann nicht verwendet werden:\n%1\n\n%2\n\n"
               "Bitte korrigieren oder entfernen Sie die Datei. Es wurde nichts verändert.")
        .arg(path, reason);
}
inline QString alphabetWrongLength(qsizetype count)
{
    return QStringLiteral("Sie enthält %1 Zeichen, nötig sind genau 65 verschiedene.").arg(count);
}
inline QString alphabetRepeated(char32_t c)
{
    return QStringLiteral("Das Zeichen %1 kommt mehrfach vor.").arg(describeCharacter(c));
}
inline QString alphabetOutOfRange(char32_t c)
{
    return QStringLiteral("Das Zeichen %1 ist nicht erlaubt: erlaubt sind die Zeichen von U+0021 "
                          "bis U+00FF.")
        .arg(describeCharacter(c));
}
inline QString alphabetUnreadable(const QString& error)
{
    return QStringLiteral("Sie lässt sich nicht lesen: %1.").arg(error);
}

// The reason for a failed check of an alphabet of `length` characters; empty when it passed.
inline QString alphabetProblem(const codec::AlphabetCheck& check, qsizetype length)
{
    switch (check.problem) {
    case codec::AlphabetProblem::None:
        break;
    case codec::AlphabetProblem::WrongLength:
        return alphabetWrongLength(length);
    case codec::AlphabetProblem::Repeated:
        return alphabetRepeated(check.character);
    case codec::AlphabetProblem::OutOfRange:
        return alphabetOutOfRange(check.character);
    }
    return {};
}

} // namespace storage::texts
