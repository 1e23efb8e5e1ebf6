#pragma once

#include "codec/AlphabetCheck.h"

#include <QString>
#include <cstddef>

// What the user reads about an alphabet file that cannot serve: the same words in the window and
// in the command.
namespace storage::texts {

// A character as the messages name it: its picture and code, or, for one that shows nothing, its
// code and what it is.
inline QString describeCharacter(char32_t c)
{
    const QString code =
        QStringLiteral("U+%1").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
    const auto named = [&code](const char* what) {
        return QStringLiteral("%1 (%2)").arg(code, QString::fromUtf8(what));
    };
    switch (c) {
    case 0x20:
        return named("Leerzeichen");
    case 0x09:
        return named("Tabulator");
    case 0xA0:
        return named("geschütztes Leerzeichen");
    case 0xAD:
        return named("weiches Trennzeichen");
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return named("Steuerzeichen");
    return QStringLiteral("„%1“ (%2)").arg(QString::fromUcs4(&c, 1), code);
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
inline QString alphabetRepeated(char32_t c, std::size_t position, std::size_t firstSeen)
{
    return QStringLiteral("Das Zeichen %1 an Stelle %2 steht schon an Stelle %3.")
        .arg(describeCharacter(c))
        .arg(position)
        .arg(firstSeen);
}
inline QString alphabetNotPrintable(char32_t c, std::size_t position)
{
    return QStringLiteral("Das Zeichen %1 an Stelle %2 ist nicht erlaubt: erlaubt sind sichtbare "
                          "Zeichen, U+0021 bis U+007E und U+00A1 bis U+00FF außer U+00AD.")
        .arg(describeCharacter(c))
        .arg(position);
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
        return alphabetRepeated(check.character, check.position, check.firstSeen);
    case codec::AlphabetProblem::NotPrintable:
        return alphabetNotPrintable(check.character, check.position);
    }
    return {};
}

} // namespace storage::texts
