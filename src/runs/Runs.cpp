#include "runs/Runs.h"

#include "bridge/U16.h"
#include "codec/TextRuns.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"
#include "runs/RunTexts.h"
#include "storage/AlphabetInForce.h"
#include "storage/SettingsFolder.h"

#include <algorithm>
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

// The codec's result in pieces (Runs.h), the original let go at once: over a large text every
// copy that lives longer than it must adds to the process's peak memory.
QStringList takeAsPieces(std::u16string&& text)
{
    constexpr std::size_t PieceLength = 512 * 1024; // characters: a megabyte
    const std::u16string owned = std::move(text);
    QStringList pieces;
    for (std::size_t start = 0; start < owned.size();) {
        const std::size_t lineFeed = owned.find(u'\n', std::min(owned.size(), start + PieceLength));
        const std::size_t end = lineFeed == std::u16string::npos ? owned.size() : lineFeed + 1;
        pieces.append(qstr(std::u16string_view(owned).substr(start, end - start)));
        start = end;
    }
    return pieces;
}

QString lastLine(std::u16string_view text)
{
    const std::size_t lineFeed = text.rfind(u'\n');
    return qstr(lineFeed == std::u16string_view::npos ? text : text.substr(lineFeed + 1));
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
    name2 = lastLine(encodedLines);
    return {{}, takeAsPieces(std::move(encodedLines))};
}

Decryption decrypt(QString encodedText, const QString& password, QObject* sender,
                   const std::function<void()>& beforeDecoding)
{
    const storage::AlphabetInForce alphabet = alphabetOfTheRun();
    if (!alphabet.usable())
        return {alphabet.refusal, false, {}};

    dateneingabe_lesen(sender);
    assignEncryptionAlphabet(alphabet.alphabet);
    if (beforeDecoding)
        beforeDecoding();
    codec::DecryptResult decrypted =
        codec::DecryptText(u16(encodedText), u16(password), u16(EncDecKey));
    encodedText = QString(); // the view keeps the text; this copy has served
    if (!decrypted.passwordMatches)
        return {{}, false, {}};
    name2 = lastLine(decrypted.text);
    return {{}, true, takeAsPieces(std::move(decrypted.text))};
}

} // namespace runs
