/*
 * Every text the main window shows, as inline constants. Being inline variables, each is one
 * object shared by every file that includes this header. Only limitMessage is built when it is
 * called.
 */
#pragma once

#include <QString>

// Every text the main window shows, in one place.
namespace mainwindow::texts {

// The same word as the program's name.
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
// The colon is followed by a space, so whatever is appended after it stands apart from it.
inline const QString StyleLinePrefix = QStringLiteral("Aktueller Style : ");

inline const QString HintEncryptMode =
    QStringLiteral("Diesen Button auswählen um Text zu zerkrypten.");
inline const QString HintDecryptMode =
    QStringLiteral("Diesen Button auswählen um Text zu entschlüsseln.");
inline const QString HintEncryptRun = QStringLiteral("Text zerkrypten.");
inline const QString HintDecryptRun = QStringLiteral("Text entschlüsseln.");
inline const QString HintCopyText = QStringLiteral("Texte kopieren.");

// The text ends with a carriage return, which is part of the string itself.
inline const QString NoPassword = QStringLiteral("Bitte geben Sie ein Passwort ein.\r");
// Adjacent literals join into one string. The "\n" breaks and the runs of spaces lay the message
// out as separate lines, each padded on both sides.
inline const QString DecryptionFailed = QStringLiteral(
    " Das Entschlüsseln ist fehlgeschlagen   \n   Bitte überprüfen Sie das Passwort.   "
    "\n  Eventuell sind die Zeilen nicht mit   \n       Enter abgeschlössen worden.   "
    "   ");
// Two lines, padded with spaces like the message above.
inline const QString NoLengthForRandomPassword =
    QStringLiteral(" Stellen Sie bitte eine Anzahl Zeichen ein,   \n      um eine Zufallszahl zu "
                   "erzeugen.      ");
// The number is put between fixed parts, so a limit of 10 gives "\n  Es sind nur 10 Zeichen
// möglich.  \n", with a line break before and after.
inline QString limitMessage(int limit)
{
    return QStringLiteral("\n  Es sind nur ") + QString::number(limit) +
           QStringLiteral(" Zeichen möglich.  \n");
}
// This text also ends with a carriage return, like NoPassword.
inline const QString HelpFileMissing = QStringLiteral("Hilfe-Datei nicht gefunden\r");

// The status strip while a copied password could not be taken off the clipboard yet (the desktop
// lets the program do it only while its window is active).
inline const QString PasswordMayStillBeOnClipboard =
    QStringLiteral("Das kopierte Passwort kann noch in der Zwischenablage sein.");

// Show/hide toggle of the masked password field.
inline const QString ShowPassword = QStringLiteral("Passwort anzeigen");
// The counterpart of ShowPassword; the two texts take turns on the same toggle.
inline const QString HidePassword = QStringLiteral("Passwort verbergen");

} // namespace mainwindow::texts
