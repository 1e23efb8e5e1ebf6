#pragma once

#include "facts/BuildFacts.h"
#include "storage/AlphabetTexts.h"

#include <QString>
#include <string>

// Every text the command shows, in one place. Messages go to standard error, each line begun by
// the command's name.
namespace cli::texts {

inline const QString Name = QString::fromLatin1(facts::CliProgram);

// A file name or argument as the user typed it, for a message.
inline QString displayName(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}
inline QString displayInput(const std::string& path)
{
    return path.empty() ? QStringLiteral("-") : displayName(path);
}

// Wrong use.
inline const QString NoCommand =
    QStringLiteral("Bitte geben Sie einen Befehl an: zerkrypten oder entschluesseln.");
inline QString unknownCommand(const QString& command)
{
    return QStringLiteral("Unbekannter Befehl %1; die Befehle heißen zerkrypten und "
                          "entschluesseln.")
        .arg(quoted(command));
}
inline QString unknownOption(const QString& option)
{
    return QStringLiteral("Unbekannte Option %1.").arg(quoted(option));
}
inline QString optionNeedsFile(const QString& option)
{
    return QStringLiteral("Die Option %1 braucht einen Dateinamen.").arg(quoted(option));
}
inline QString optionTwice(const QString& option)
{
    return QStringLiteral("Die Option %1 ist doppelt angegeben.").arg(quoted(option));
}
inline QString twoInputs(const QString& first, const QString& second)
{
    return QStringLiteral("Nur eine Eingabedatei ist möglich, nicht %1 und %2.")
        .arg(quoted(first), quoted(second));
}
inline const QString EmptyFileName = QStringLiteral("Ein leerer Dateiname ist keine Datei.");
inline const QString PasswordNeverOnCommandLine = QStringLiteral(
    "Das Passwort steht nie auf der Befehlszeile, denn dort sähe es jeder (etwa mit „ps“).\n"
    "Geben Sie es bei der Abfrage am Terminal ein, oder nennen Sie mit --passwort-datei eine "
    "Datei, deren erste Zeile es enthält.");
inline const QString TryHelp = QStringLiteral("Weitere Informationen mit „chiffrolan-cli --help“.");

inline QString version(const QString& number)
{
    return QStringLiteral("chiffrolan-cli (Chiffrolan) %1\n").arg(number);
}

inline const QString Help = QStringLiteral(
    "Aufruf: chiffrolan-cli zerkrypten [OPTION]... [DATEI]\n"
    "  oder: chiffrolan-cli entschluesseln [OPTION]... [DATEI]\n"
    "Zerkrypten oder entschlüsseln eines Textes, Zeile für Zeile, im Format von Chiffrolan.\n"
    "\n"
    "Ohne DATEI, oder wenn DATEI - ist, wird die Standardeingabe gelesen.\n"
    "\n"
    "  -o, --ausgabe=DATEI         in DATEI schreiben statt auf die Standardausgabe; DATEI\n"
    "                                wird erst ersetzt, wenn alles geschrieben ist\n"
    "      --passwort-datei=DATEI  das Passwort aus der ersten Zeile von DATEI lesen,\n"
    "                                statt es am Terminal abzufragen\n"
    "      --alphabet=DATEI        das Alphabet aus DATEI (65 Zeichen in Windows-1252)\n"
    "                                statt Alphabet.txt im Programmordner oder des\n"
    "                                eingebauten Alphabets\n"
    "  -h, --help                  diese Hilfe anzeigen und beenden\n"
    "      --version               Versionsinformation anzeigen und beenden\n"
    "\n"
    "Texte werden in UTF-8 gelesen und geschrieben; sie dürfen nur Zeichen bis U+00FF\n"
    "enthalten. Zeilen enden mit CR LF, LF oder CR; jede Zeile verliert Leerzeichen und\n"
    "Steuerzeichen am Anfang und am Ende. Die erste zerkryptete Zeile trägt die ersten\n"
    "10 Zeichen des Passworts. Jede ausgegebene Zeile endet mit LF.\n"
    "\n"
    "Das Passwort steht nie auf der Befehlszeile.\n"
    "\n"
    "Exit-Status:\n"
    "  0  fertig\n"
    "  1  das Passwort passt nicht\n"
    "  2  falscher Aufruf oder abgelehnte Eingabe\n"
    "  3  Dateifehler\n"
    "\n"
    "Das Zerkrypten verbirgt einen Text vor einem flüchtigen Blick; es ist kein\n"
    "kryptografischer Schutz.\n");

// Files.
inline QString inputFile(const std::string& path)
{
    return path.empty() ? QStringLiteral("Standardeingabe")
                        : QStringLiteral("Eingabedatei %1").arg(quoted(displayName(path)));
}
inline QString outputFile(const std::string& path)
{
    return path.empty() ? QStringLiteral("Standardausgabe")
                        : QStringLiteral("Ausgabedatei %1").arg(quoted(displayName(path)));
}
inline QString passwordFile(const std::string& path)
{
    return QStringLiteral("Passwort-Datei %1").arg(quoted(displayName(path)));
}
inline QString alphabetFile(const std::string& path)
{
    return QStringLiteral("Alphabet-Datei %1").arg(quoted(displayName(path)));
}
inline const QString OutOfMemory = QStringLiteral("Nicht genügend Arbeitsspeicher.");
inline const QString BlanksFile = QStringLiteral("Zwischendatei für Leerzeichen");

// The text.
inline QString place(const std::string& input, quint64 line, quint64 column)
{
    return QStringLiteral("%1, Zeile %2, Spalte %3")
        .arg(input.empty() ? QStringLiteral("Standardeingabe") : quoted(displayName(input)))
        .arg(line)
        .arg(column);
}
inline QString invalidUtf8(const QString& where)
{
    return QStringLiteral("%1: kein gültiges UTF-8. Der Text muss in UTF-8 vorliegen.").arg(where);
}
inline QString nulCharacter(const QString& where)
{
    return QStringLiteral("%1: ein NUL-Zeichen (U+0000); die Eingabe ist wohl keine Textdatei.")
        .arg(where);
}
inline QString uncarriableToEncrypt(const QString& where, char32_t c)
{
    return QStringLiteral("%1: das Zeichen %2 lässt sich nicht zerkrypten; möglich sind Zeichen "
                          "bis U+00FF.")
        .arg(where, storage::texts::describeCharacter(c));
}
inline QString uncarriableToDecrypt(const QString& where, char32_t c)
{
    return QStringLiteral("%1: das Zeichen %2 kommt in zerkryptetem Text nicht vor; möglich sind "
                          "Zeichen bis U+00FF.")
        .arg(where, storage::texts::describeCharacter(c));
}
inline const QString EmptyToEncrypt =
    QStringLiteral("Die Eingabe ist leer: es gibt nichts zu zerkrypten.");
inline const QString EmptyToDecrypt =
    QStringLiteral("Die Eingabe ist leer: es gibt nichts zu entschlüsseln.");

// The password.
inline const QString PasswordPrompt = QStringLiteral("Passwort: ");
inline const QString PasswordAgainPrompt = QStringLiteral("Passwort wiederholen: ");
inline const QString NoPassword = QStringLiteral("Bitte geben Sie ein Passwort ein.");
inline QString emptyPasswordFile(const std::string& path)
{
    return QStringLiteral("Die erste Zeile der %1 ist leer; sie muss das Passwort enthalten.")
        .arg(passwordFile(path));
}
inline QString passwordFileNotUtf8(const std::string& path)
{
    return QStringLiteral("Die %1 ist kein gültiges UTF-8.").arg(passwordFile(path));
}
inline const QString PasswordNotUtf8 = QStringLiteral("Das Passwort ist kein gültiges UTF-8.");
inline const QString PasswordsDiffer =
    QStringLiteral("Die beiden Eingaben des Passworts stimmen nicht überein.");
inline const QString NoTerminal =
    QStringLiteral("Kein Terminal für die Abfrage des Passworts: bitte nennen Sie mit "
                   "--passwort-datei eine Datei, deren erste Zeile das Passwort enthält.");
inline QString uncarriablePassword(char32_t c)
{
    return QStringLiteral("Das Passwort enthält das Zeichen %1, das sich nicht zerkrypten lässt.")
        .arg(storage::texts::describeCharacter(c));
}
inline QString longPassword(qsizetype length)
{
    return QStringLiteral("Hinweis: Das Passwort hat %1 Zeichen; zerkrypt wird nur mit seinen "
                          "ersten 10 Zeichen. Entschlüsseln Sie mit genau diesen 10 Zeichen.")
        .arg(length);
}
inline const QString DecryptionFailed =
    QStringLiteral("Das Entschlüsseln ist fehlgeschlagen. Bitte überprüfen Sie das Passwort.");
inline QString decryptionFailedLong(qsizetype length)
{
    return DecryptionFailed +
           QStringLiteral("\nDas Passwort hat %1 Zeichen; zerkrypt wird nur mit den ersten 10. "
                          "Versuchen Sie es mit diesen 10 Zeichen.")
               .arg(length);
}

} // namespace cli::texts
