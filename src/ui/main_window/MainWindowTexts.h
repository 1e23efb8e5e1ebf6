#pragma once

#include <QString>
#include <cstddef>

// Every text the main window shows, in one place.
namespace mainwindow::texts {

inline const QString DesignTitle = QStringLiteral("Chiffrolan");
inline const QString Label2 =
    QStringLiteral("Bitte wählen Sie zuerst, ob Sie Text zerkrypten oder entschlüsseln möchten.");
inline const QString Label12 =
    QStringLiteral("Bitte geben Sie Ihr Passwort mit max. 10 Zeichen ein.");
inline const QString Label1 = QStringLiteral("Anzahl Zeichen");
inline const QString RandomPassword = QStringLiteral("Zufallspasswort");
inline const QString CopyPassword = QStringLiteral("Passw. kopieren");
inline const QString Encrypt = QStringLiteral("Zerkrypten");
inline const QString Decrypt = QStringLiteral("Entschlüsseln");
inline const QString New = QStringLiteral("Neu");
inline const QString Quit = QStringLiteral("Beenden");
inline const QString Help = QStringLiteral("Hilfe");
inline const QString CopyText = QStringLiteral("Text kopieren");
inline const QString Panel4Design = QStringLiteral("Panel4");
inline const QString StyleLinePrefix = QStringLiteral("Aktueller Style : ");

inline const QString HintEncryptMode =
    QStringLiteral("Diesen Button auswählen um Text zu zerkrypten.");
inline const QString HintDecryptMode =
    QStringLiteral("Diesen Button auswählen um Text zu entschlüsseln.");
inline const QString HintEncryptRun = QStringLiteral("Text zerkrypten.");
inline const QString HintDecryptRun = QStringLiteral("Text entschlüsseln.");
inline const QString HintCopyText = QStringLiteral("Texte kopieren.");

inline const QString NoPassword = QStringLiteral("Bitte geben Sie ein Passwort ein.\r");
inline const QString DecryptionFailed = QStringLiteral(
    " Das Entschlüsseln ist fehlgeschlagen   \n   Bitte überprüfen Sie das Passwort.   "
    "\n  Eventuell sind die Zeilen nicht mit   \n       Enter abgeschlössen worden.   "
    "   ");
inline const QString NoLengthForRandomPassword =
    QStringLiteral(" Stellen Sie bitte eine Anzahl Zeichen ein,   \n      um eine Zufallszahl zu "
                   "erzeugen.      ");
inline QString limitMessage(int limit)
{
    return QStringLiteral("\n  Es sind nur ") + QString::number(limit) +
           QStringLiteral(" Zeichen möglich.  \n");
}
inline const QString HelpFileMissing = QStringLiteral("Hilfe-Datei nicht gefunden\r");

// Show/hide toggle of the masked password field.
inline const QString ShowPassword = QStringLiteral("Passwort anzeigen");
inline const QString HidePassword = QStringLiteral("Passwort verbergen");

} // namespace mainwindow::texts

namespace mainwindow::texts {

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
inline QString uncarriableInText(qsizetype line, char32_t c)
{
    return QStringLiteral("Zeile %1 enthält das Zeichen %2, das sich nicht zerkrypten lässt.\n"
                          "Bitte ersetzen Sie es. Es wurde nichts verändert.")
        .arg(line)
        .arg(describeCharacter(c));
}
inline QString uncarriableInPassword(char32_t c)
{
    return QStringLiteral("Das Passwort enthält das Zeichen %1, das sich nicht zerkrypten lässt.\n"
                          "Bitte wählen Sie ein anderes Passwort. Es wurde nichts verändert.")
        .arg(describeCharacter(c));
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

} // namespace mainwindow::texts
