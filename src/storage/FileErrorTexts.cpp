/*
 * Turns window error codes and errno values into German texts, and quotes file names for messages.
 * quotedName has needsShellForm walk the name with printableCharacter. A name that is all
 * printable UTF-8 goes into „…“. Otherwise shellForm writes it in single quotes, with each run of
 * unprintable bytes as one $'…' segment of escapes from appendEscaped. namedFile and fileError put
 * these together with reason into "Datei …: reason".
 */
#include "storage/FileErrorTexts.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace storage::texts {
namespace {

// The length of the UTF-8 character at the start of `bytes` that shows as a character, or 0 for
// a control character, a byte that begins no valid character, and the end.
std::size_t printableCharacter(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    // C0 control bytes and DEL.
    if (lead < 0x20 || lead == 0x7F)
        return 0;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    // These lead ranges leave out 0xC0, 0xC1 and everything above 0xF4, which could only start
    // overlong forms or values beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name counts as not printable.
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (at(i) & 0x3F);
    }
    // least rejects overlong forms: E0 80 80 decodes to 0, below 0x800. UTF-16 surrogate values
    // are rejected too.
    const bool valid = c >= least && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    // C1 controls, U+0080 to U+009F, are treated like C0 controls.
    const bool control = c >= 0x80 && c <= 0x9F;
    return valid && !control ? length : 0;
}

void appendEscaped(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        // Three octal digits; for example, 0x1B gives 27>>6 = 0, (27>>3)&7 = 3 and 27&7 = 3, so
        // "\033".
        out += '\\';
        out += char('0' + (byte >> 6));
        out += char('0' + ((byte >> 3) & 7));
        out += char('0' + (byte & 7));
    }
}

bool needsShellForm(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = printableCharacter(bytes.substr(i));
        if (length == 0)
            return true;
        i += length;
    }
    return false;
}

// The name in single quotes, each run of bytes that shows no character as $'…' between them; a
// quote is opened again only when a character follows.
std::string shellForm(std::string_view bytes)
{
    std::string out = "'";
    // Whether a single-quoted segment is open at the end of out.
    bool quoting = true;
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t length = printableCharacter(bytes.substr(i))) {
            if (bytes[i] == '\'') {
                // A quote cannot stand inside single quotes: an open segment is closed, an escaped
                // quote follows, and a new segment is opened. So a'b becomes 'a'\''b'.
                out += quoting ? "'\\''" : "\\''";
            } else {
                if (!quoting)
                    out += '\'';
                out.append(bytes.substr(i, length));
            }
            quoting = true;
            i += length;
            continue;
        }
        if (quoting)
            out += '\'';
        out += "$'";
        // The whole run of unprintable bytes goes into one $'…' segment.
        while (i < bytes.size() && printableCharacter(bytes.substr(i)) == 0)
            appendEscaped(out, static_cast<unsigned char>(bytes[i++]));
        out += '\'';
        quoting = false;
    }
    // Traced on "neu\nzk": 'neu' is closed, $'\n' follows, then '.zk' is reopened and closed here,
    // giving 'neu'$'\n''.zk'.
    if (quoting)
        out += '\'';
    return out;
}

} // namespace

QString codeText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Die angegebene Datei wurde nicht gefunden");
    case 4:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case 5:
        return QStringLiteral("Dateizugriff verweigert");
    default:
        // Any other code gives, for example, "E/A-Fehler 112".
        return QStringLiteral("E/A-Fehler %1").arg(code);
    }
}

QString reason(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return QStringLiteral("Datei oder Ordner nicht gefunden");
    case EACCES:
        return QStringLiteral("Keine Berechtigung");
    case EPERM:
        return QStringLiteral("Nicht erlaubt");
    case EISDIR:
        return QStringLiteral("Ist ein Ordner");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case ENOSPC:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent (Quota) ist erschöpft");
    case EROFS:
        return QStringLiteral("Das Dateisystem ist nur lesbar eingehängt");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Links hintereinander (eine Schleife?)");
    case EMLINK:
        return QStringLiteral("Zu viele Links");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß");
    case EPIPE:
        return QStringLiteral("Der Leser hat die Pipe geschlossen");
    case EBADF:
        return QStringLiteral("Nicht geöffnet");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele offene Dateien");
    case ENOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    case ETXTBSY:
        return QStringLiteral("Die Datei ist ein laufendes Programm");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Kein solches Gerät");
    case ECONNREFUSED:
        return QStringLiteral("Niemand nimmt am Socket Verbindungen an");
    case EBUSY:
        return QStringLiteral("Das Gerät ist belegt");
    case EEXIST:
        return QStringLiteral("Die Datei ist schon da");
    }
    // strerrorname_np gives the errno's symbolic name, or null for an unknown value; the number
    // stands in then.
    const char* name = strerrorname_np(errnoValue);
    return QStringLiteral("Systemfehler %1")
        .arg(name ? QString::fromLatin1(name) : QString::number(errnoValue));
}

QString quotedName(std::string_view bytes)
{
    // The shell form holds only valid UTF-8 characters and ASCII escapes, so converting it from
    // UTF-8 loses nothing.
    if (needsShellForm(bytes))
        return QString::fromStdString(shellForm(bytes));
    // Reached only when every byte belongs to a printable, valid UTF-8 character.
    return QStringLiteral("„%1“").arg(
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString namedFile(std::string_view path)
{
    return QStringLiteral("Datei %1").arg(quotedName(path));
}

QString fileError(const QString& what, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(what, reason);
}

QString fileError(const QString& what, int errnoValue)
{
    return fileError(what, reason(errnoValue));
}

} // namespace storage::texts
