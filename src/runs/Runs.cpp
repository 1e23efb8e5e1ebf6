#include "runs/Runs.h"

#include "codec/TextRuns.h"
#include "globals/Globals.h"
#include "runs/RunTexts.h"
#include "settings/SettingsFiles.h"
#include "storage/AlphabetInForce.h"
#include "storage/SettingsFolder.h"
#include "storage/U16.h"

#include <utility>

namespace runs {
namespace {

storage::AlphabetInForce alphabetOfTheRun()
{
    return storage::alphabetInForce(storage::alphabetFolders(lpf, settingsFolder));
}

// The alphabet passes through the record's key field, and the codec takes it back from there.
void assignEncryptionAlphabet(const QString& alphabet)
{
    Schluessel_alt = alphabet;
    Schluessel_Neu = Schluessel_alt;
    datei.key.assign(Schluessel_Neu);
    EncDecKey = datei.key.text();
}

// The encoded form carries 8 bits per character: a password or text that holds more is refused.
QString uncarriable(const QString& text, const QString& password)
{
    if (const auto found = codec::FindUncarriableCharacter(u16(password)))
        return texts::uncarriableInPassword(found->character);
    if (const auto found = codec::FindUncarriableCharacter(u16(text)))
        return texts::uncarriableInText(qsizetype(found->line), found->character);
    return {};
}

// The codec's result as a QString, the original let go at once: over a large text every copy
// that lives longer than it must adds to the process's peak memory.
QString takeAsQString(std::u16string&& text)
{
    const std::u16string owned = std::move(text);
    return qstr(owned);
}

QString lastLine(const QString& text)
{
    return text.mid(text.lastIndexOf(u'\n') + 1);
}

} // namespace

Encryption encrypt(QString plainText, const QString& password, int passwordLength, QObject* sender)
{
    const storage::AlphabetInForce alphabet = alphabetOfTheRun();
    if (!alphabet.usable())
        return {alphabet.refusal, {}};
    if (QString refusal = uncarriable(plainText, password); !refusal.isEmpty())
        return {refusal, {}};

    datei.anz = passwordLength;
    datei.code.assign(password);
    // The save comes before the alphabet is assigned: it keeps in the record the alphabet of the
    // run before (none in a process's first run), as the settings file has always held it.
    dateneingabe_speichern(sender);
    assignEncryptionAlphabet(alphabet.alphabet);

    std::u16string encodedLines =
        codec::EncryptText(u16(plainText), u16(datei.code.text()), u16(EncDecKey));
    plainText = QString(); // the view keeps the text; this copy has served
    Encryption result{{}, takeAsQString(std::move(encodedLines))};
    name2 = lastLine(result.encoded);
    return result;
}

Decryption decrypt(const QString& encodedText, const QString& password, QObject* sender)
{
    const storage::AlphabetInForce alphabet = alphabetOfTheRun();
    if (!alphabet.usable())
        return {alphabet.refusal, false, {}};

    dateneingabe_lesen(sender);
    assignEncryptionAlphabet(alphabet.alphabet);
    codec::DecryptResult decrypted =
        codec::DecryptText(u16(encodedText), u16(password), u16(EncDecKey));
    if (!decrypted.passwordMatches)
        return {{}, false, {}};
    Decryption result{{}, true, takeAsQString(std::move(decrypted.text))};
    name2 = lastLine(result.decoded);
    return result;
}

} // namespace runs
