/*
 * Holds every German message of the command as inline constants and small functions that fill
 * QString placeholders with arg. File names and arguments are quoted through
 * storage::texts::quotedName, and the file-naming phrases fill in the subject of
 * storage::texts::fileError. The place, ofPassword and inputFile helpers build the parts that the
 * other messages embed.
 */
#pragma once

#include "facts/BuildFacts.h"
#include "storage/AlphabetTexts.h"
#include "storage/FileErrorTexts.h"

#include <QString>
#include <QStringList>
#include <string>

// Every text the command shows, in one place. Messages go to standard error, each line begun by
// the command's name.
namespace cli::texts {

// The command's name, taken from facts::CliProgram as Latin-1.
inline const QString Name = QString::fromLatin1(facts::CliProgram);

// A file name or argument as the user typed it, quoted for a message as every file name is
// (storage::texts::quotedName); a fixed text in the same quotes.
inline QString quotedName(const std::string& bytes)
{
    return storage::texts::quotedName(bytes);
}
// The empty path that stands for standard input is shown as "-", so twoInputs("", "b") names "-"
// and "b".
inline QString quotedInput(const std::string& path)
{
    return quotedName(path.empty() ? std::string("-") : path);
}
inline QString quoted(const QString& text)
{
    // The same low and high German quotes that the fixed texts below use for option names.
    return QStringLiteral("„%1“").arg(text);
}

// Wrong use.
inline const QString NoCommand =
    QStringLiteral("Bitte geben Sie einen Befehl an: zerkrypten oder entschluesseln.");
inline QString unknownCommand(const std::string& command)
{
    return QStringLiteral("Unbekannter Befehl %1; die Befehle heißen zerkrypten und "
                          "entschluesseln.")
        .arg(quotedName(command));
}
inline QString unknownOption(const std::string& option)
{
    return QStringLiteral("Unbekannte Option %1.").arg(quotedName(option));
}
inline QString optionNeedsFile(const std::string& option)
{
    return QStringLiteral("Die Option %1 braucht einen Dateinamen.").arg(quotedName(option));
}
inline QString optionTakesNoValue(const std::string& option)
{
    return QStringLiteral("Die Option %1 nimmt keinen Wert an.").arg(quotedName(option));
}
// The candidates come already quoted from the caller and are joined with " oder ", e.g. two names
// for "--a".
inline QString ambiguousOption(const std::string& option, const QStringList& candidates)
{
    return QStringLiteral("Die Option %1 ist mehrdeutig; gemeint sein kann %2.")
        .arg(quotedName(option), candidates.join(QStringLiteral(" oder ")));
}
// An empty value leaves the placeholder empty, so the same text serves a missing value and, with
// ", nicht" and the quoted value, one that is not a number.
inline QString notADescriptor(const std::string& value)
{
    return QStringLiteral("Die Option „--passwort-fd“ braucht die Nummer eines offenen "
                          "Dateideskriptors%1.")
        .arg(value.empty() ? QString() : QStringLiteral(", nicht %1").arg(quotedName(value)));
}
// For the case where the input and the password would both read standard input.
inline const QString BothFromStandardInput =
    QStringLiteral("Passwort und Text können nicht beide von der Standardeingabe kommen: bitte "
                   "nennen Sie die Textdatei, oder geben Sie das Passwort auf anderem Weg an.");
// Both names go through quotedInput, so an empty operand shows as "-".
inline QString twoInputs(const std::string& first, const std::string& second)
{
    return QStringLiteral("Nur eine Eingabedatei ist möglich, nicht %1 und %2.")
        .arg(quotedInput(first), quotedInput(second));
}
inline const QString EmptyFileName = QStringLiteral("Ein leerer Dateiname ist keine Datei.");
// Two lines: the reason first, then the three ways to give the password, matching the options
// --passwort-datei and --passwort-fd.
inline const QString PasswordNeverOnCommandLine = QStringLiteral(
    "Das Passwort steht nie auf der Befehlszeile, denn dort sähe es jeder (etwa mit „ps“).\n"
    "Geben Sie es bei der Abfrage am Terminal ein, nennen Sie mit --passwort-datei eine "
    "Datei, deren erste Zeile es enthält, oder lesen Sie es mit --passwort-fd aus einem "
    "offenen Dateideskriptor.");
// Points to the help of the command by its fixed name.
inline const QString TryHelp = QStringLiteral("Weitere Informationen mit „chiffrolan-cli --help“.");

// Ends with a line break; the number comes from the caller.
inline QString version(const QString& number)
{
    return QStringLiteral("chiffrolan-cli (Chiffrolan) %1\n").arg(number);
}

// The exit statuses listed here are the values of ExitStatus in Failure.h, and the options are
// those of LongOptions and ShortOptions; each line stays within a terminal's usual 80 columns.
inline const QString Help = QStringLiteral(
    "Aufruf: chiffrolan-cli zerkrypten [OPTION]... [DATEI]\n"
    "  oder: chiffrolan-cli entschluesseln [OPTION]... [DATEI]\n"
    "Zerkrypten oder entschlüsseln eines Textes, Zeile für Zeile, im Format von\n"
    "Chiffrolan.\n"
    "\n"
    "Ohne DATEI, oder wenn DATEI - ist, wird die Standardeingabe gelesen.\n"
    "\n"
    "  -o, --ausgabe=DATEI         in DATEI schreiben statt auf die Standardausgabe\n"
    "                                (- ist die Standardausgabe); eine gewöhnliche\n"
    "                                DATEI wird erst ersetzt, wenn alles geschrieben\n"
    "                                ist, in ein Gerät, eine FIFO oder einen Socket\n"
    "                                wird direkt geschrieben\n"
    "      --passwort-datei=DATEI  das Passwort aus der ersten Zeile von DATEI lesen\n"
    "                                (- ist die Standardeingabe), statt es am\n"
    "                                Terminal abzufragen\n"
    "      --passwort-fd=N         das Passwort aus der ersten Zeile lesen, die der\n"
    "                                offene Dateideskriptor N liefert\n"
    "      --alphabet=DATEI        das Alphabet aus DATEI (65 Zeichen in\n"
    "                                Windows-1252) statt Alphabet.txt im\n"
    "                                Einstellungs- oder Programmordner oder des\n"
    "                                eingebauten Alphabets\n"
    "  -q, --leise                 keine Hinweise (etwa auf ein gekürztes Passwort)\n"
    "  -h, --help                  diese Hilfe anzeigen und beenden\n"
    "      --version               Versionsinformation anzeigen und beenden\n"
    "\n"
    "Texte werden in UTF-8 gelesen und geschrieben; sie dürfen nur Zeichen bis\n"
    "U+00FF enthalten. Zeilen enden mit CR LF, LF oder CR; jede Zeile verliert\n"
    "Leerzeichen und Steuerzeichen am Anfang und am Ende. Die erste zerkryptete\n"
    "Zeile trägt die ersten 10 Zeichen des Passworts. Jede ausgegebene Zeile endet\n"
    "mit LF. Eine leere Eingabe ergibt eine leere Ausgabe.\n"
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

// The files, as the messages of file errors name them (storage::texts::fileError words what
// happened).
inline QString inputFile(const std::string& path)
{
    // The empty path is standard input; the result is the subject that fileError puts before what
    // happened.
    return path.empty() ? QStringLiteral("Standardeingabe")
                        : QStringLiteral("Eingabedatei %1").arg(quotedName(path));
}
inline QString outputFile(const std::string& path)
{
    // The empty path is standard output, as in RunRequest.
    return path.empty() ? QStringLiteral("Standardausgabe")
                        : QStringLiteral("Ausgabedatei %1").arg(quotedName(path));
}
inline QString passwordFile(const std::string& path)
{
    return QStringLiteral("Passwort-Datei %1").arg(quotedName(path));
}
inline QString alphabetFile(const std::string& path)
{
    return QStringLiteral("Alphabet-Datei %1").arg(quotedName(path));
}
// Descriptor 0 is named as standard input, since that is what the user typed as "-" or 0.
inline QString passwordDescriptor(int descriptor)
{
    return descriptor == 0 ? QStringLiteral("Standardeingabe")
                           : QStringLiteral("Dateideskriptor %1").arg(descriptor);
}
inline const QString Terminal = QStringLiteral("Terminal");
inline const QString OutOfMemory = QStringLiteral("Nicht genügend Arbeitsspeicher.");
// The folder is named because the file there has no name of its own.
inline QString blanksFile(const std::string& folder)
{
    return QStringLiteral("Zwischendatei für Leerzeichen in %1").arg(quotedName(folder));
}
// As for the blanks: the file is named only by its folder.
inline QString spoolFile(const std::string& folder)
{
    return QStringLiteral("Zwischendatei für die Ausgabe in %1").arg(quotedName(folder));
}
// Refused like wrong use: the output would take the place of what is read.
inline QString inputIsOutput(const std::string& input)
{
    // Standard input is named in words rather than as "-".
    return QStringLiteral("%1: Eingabedatei ist Ausgabedatei")
        .arg(input.empty() ? QStringLiteral("Standardeingabe") : quotedName(input));
}
// `source`: the password file's quoted name, or its descriptor.
inline QString passwordIsOutput(const QString& source)
{
    // The caller passes the source already worded, so a file and a descriptor both fit.
    return QStringLiteral("%1: Passwort-Datei ist Ausgabedatei").arg(source);
}

// The text.
inline QString place(const std::string& input, quint64 line, quint64 column)
{
    // Each arg fills the lowest remaining placeholder: place("a.txt", 3, 7) gives the quoted name,
    // then "Zeile 3, Spalte 7"; an empty input becomes "Standardeingabe".
    return QStringLiteral("%1, Zeile %2, Spalte %3")
        .arg(input.empty() ? QStringLiteral("Standardeingabe") : quotedName(input))
        .arg(line)
        .arg(column);
}
inline QString invalidUtf8(const QString& where)
{
    // where is a place() text, so the message begins with file, line and column.
    return QStringLiteral("%1: kein gültiges UTF-8. Der Text muss in UTF-8 vorliegen.").arg(where);
}
inline QString nulCharacter(const QString& where)
{
    return QStringLiteral("%1: ein NUL-Zeichen (U+0000); die Eingabe ist wohl keine Textdatei.")
        .arg(where);
}
// For encrypting, where a character above U+00FF cannot be carried; the character is described by
// storage::texts::describeCharacter.
inline QString uncarriableToEncrypt(const QString& where, char32_t c)
{
    return QStringLiteral("%1: das Zeichen %2 lässt sich nicht zerkrypten; möglich sind Zeichen "
                          "bis U+00FF.")
        .arg(where, storage::texts::describeCharacter(c));
}
// For decrypting, where the same limit means the text cannot be encrypted text.
inline QString uncarriableToDecrypt(const QString& where, char32_t c)
{
    return QStringLiteral("%1: das Zeichen %2 kommt in zerkryptetem Text nicht vor; möglich sind "
                          "Zeichen bis U+00FF.")
        .arg(where, storage::texts::describeCharacter(c));
}
// A byte order mark of UTF-16 or UTF-32 at the start: the text is in the wrong encoding.
inline QString wrongUnicodeForm(const QString& input, const QString& form)
{
    // %2 occurs twice and both are filled with form, e.g. a form of "UTF-16LE" gives "iconv -f
    // UTF-16LE -t UTF-8".
    return QStringLiteral("%1: der Text ist in %2 (er beginnt mit dessen Byte-Order-Markierung); "
                          "er muss in UTF-8 vorliegen, etwa umgewandelt mit „iconv -f %2 -t "
                          "UTF-8“.")
        .arg(input, form);
}

// The password.
inline const QString PasswordPrompt = QStringLiteral("Passwort: ");
// Prompts end in a space and no line break, so the answer follows on the same line.
inline const QString PasswordAgainPrompt = QStringLiteral("Passwort wiederholen: ");
inline const QString NoPassword = QStringLiteral("Bitte geben Sie ein Passwort ein.");
// Where the password came from, as "the first line of ..." names it.
inline QString ofPasswordFile(const std::string& path)
{
    // "der" and "des" give the genitive that "Die erste Zeile %1" needs.
    return QStringLiteral("der %1").arg(passwordFile(path));
}
inline QString ofPasswordDescriptor(int descriptor)
{
    // ofPasswordDescriptor(0) fits into "Die erste Zeile der Standardeingabe ist leer …".
    return descriptor == 0 ? QStringLiteral("der Standardeingabe")
                           : QStringLiteral("des Dateideskriptors %1").arg(descriptor);
}
inline QString emptyPasswordLine(const QString& ofSource)
{
    return QStringLiteral("Die erste Zeile %1 ist leer; sie muss das Passwort enthalten.")
        .arg(ofSource);
}
inline QString passwordLineNotUtf8(const QString& ofSource)
{
    return QStringLiteral("Die erste Zeile %1 ist kein gültiges UTF-8.").arg(ofSource);
}
inline const QString PasswordNotUtf8 = QStringLiteral("Das Passwort ist kein gültiges UTF-8.");
inline const QString PasswordsDiffer =
    QStringLiteral("Die beiden Eingaben des Passworts stimmen nicht überein.");
// Ends with a line break, unlike PasswordsDiffer, and asks for another try instead of ending.
inline const QString PasswordsDifferAgain =
    QStringLiteral("Die beiden Eingaben stimmen nicht überein; bitte noch einmal.\n");
inline const QString NoTerminal =
    QStringLiteral("Kein Terminal für die Abfrage des Passworts: bitte nennen Sie mit "
                   "--passwort-datei eine Datei, deren erste Zeile das Passwort enthält, oder "
                   "mit --passwort-fd einen offenen Dateideskriptor.");
inline QString uncarriablePassword(char32_t c)
{
    return QStringLiteral("Das Passwort enthält das Zeichen %1, das sich nicht zerkrypten lässt.")
        .arg(storage::texts::describeCharacter(c));
}
inline QString longPassword(qsizetype length)
{
    // Tells that only the first 10 characters of the password are used, and that decrypting needs
    // exactly those.
    return QStringLiteral("Hinweis: Das Passwort hat %1 Zeichen; zerkryptet wird nur mit seinen "
                          "ersten 10 Zeichen. Entschlüsseln Sie mit genau diesen 10 Zeichen.")
        .arg(length);
}
inline const QString DecryptionFailed =
    QStringLiteral("Das Entschlüsseln ist fehlgeschlagen. Bitte überprüfen Sie das Passwort.");
inline QString decryptionFailedLong(qsizetype length)
{
    // DecryptionFailed followed by a second line with the length, for a password longer than 10
    // characters.
    return DecryptionFailed +
           QStringLiteral("\nDas Passwort hat %1 Zeichen; zerkryptet wird nur mit den ersten 10. "
                          "Versuchen Sie es mit diesen 10 Zeichen.")
               .arg(length);
}

} // namespace cli::texts
