#pragma once

#include "storage/AlphabetTexts.h"

#include <QString>

// What the user reads when a run refuses its input before it changes anything.
namespace runs::texts {

inline QString uncarriableInText(qsizetype line, char32_t c)
{
    return QStringLiteral("Zeile %1 enthält das Zeichen %2, das sich nicht zerkrypten lässt.\n"
                          "Bitte ersetzen Sie es. Es wurde nichts verändert.")
        .arg(line)
        .arg(storage::texts::describeCharacter(c));
}
inline QString uncarriableInPassword(char32_t c)
{
    return QStringLiteral("Das Passwort enthält das Zeichen %1, das sich nicht zerkrypten lässt.\n"
                          "Bitte wählen Sie ein anderes Passwort. Es wurde nichts verändert.")
        .arg(storage::texts::describeCharacter(c));
}

} // namespace runs::texts
