// The streaming runs against the window's whole-text runs: any bytes, cut into any pieces. A text
// that is valid UTF-8 of characters U+0001..U+00FF is encrypted exactly as EncryptText does it
// (each line ended by a line feed) and comes back as DecryptText gives it; any other text stops
// the run with a problem. The same bytes read as an encoded text decrypt as DecryptText decrypts
// them, with a password that the first line passes and with one it fails.
#include "StreamFuzzing.h"

#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "codec/LineText.h"
#include "codec/TextRuns.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// The text as the command takes it, or nothing when the command refuses it: strict UTF-8 (a byte
// order mark at the start dropped), no U+0000, nothing above U+00FF.
std::optional<std::u16string> acceptedText(const std::string& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    std::u16string result = text.toStdU16String();
    if (std::any_of(result.begin(), result.end(), [](char16_t c) { return c == 0 || c > 0xFF; }))
        return std::nullopt;
    return result;
}

std::string utf8(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// What the command writes for a whole-text run's result of `lines` lines: every line ended by a
// line feed. The whole-text form ends with one only where its last line is empty, which the
// caller tells: a decoded line may hold a line feed of its own.
std::string asLines(std::u16string_view joined, std::size_t lines, bool lastLineEmpty)
{
    if (lines == 0 || lastLineEmpty)
        return utf8(joined);
    return utf8(joined) + '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const std::u16string alphabet = input.byte() % 2 == 0
                                        ? std::u16string(codec::EncryptionAlphabet)
                                        : fuzzing::alphabetFrom(input);
    std::u16string password;
    for (std::size_t n = 1 + input.byte() % 12; n > 0; --n)
        password += static_cast<char16_t>(0x21 + input.byte() % 0xDF);
    const auto sizes = fuzzing::pieceSizes(input, input.byte() % 8);
    const std::string bytes = input.restBytes();
    const codec::StreamKernels& kernels = codec::StreamKernels::best();
    const auto prefix = codec::PasswordPrefix(password);

    // Encryption, and back.
    const auto text = acceptedText(bytes);
    const fuzzing::Outcome encrypted = fuzzing::encrypt(prefix, alphabet, bytes, sizes, kernels);
    fuzzing::require(encrypted.finished == text.has_value() &&
                     encrypted.problem != text.has_value());
    if (text) {
        const auto textLines = codec::SplitLines(*text);
        const std::size_t lines = textLines.size();
        // The first encoded line holds the password prefix; the last decoded one is the text's.
        const bool lastEmpty = lines > 0 && codec::TrimLine(textLines.back()).empty();
        fuzzing::require(encrypted.output == asLines(codec::EncryptText(*text, prefix, alphabet),
                                                     lines, lastEmpty && lines > 1));
        if (lines > 0) {
            const std::u16string encoded =
                QString::fromStdString(encrypted.output).toStdU16String();
            const auto whole = codec::DecryptText(encoded, prefix, alphabet);
            const fuzzing::Outcome back =
                fuzzing::decrypt(prefix, alphabet, encrypted.output, sizes, kernels);
            fuzzing::require(whole.passwordMatches && back.finished &&
                             back.output == asLines(whole.text, lines, lastEmpty));
        }
    }

    // The bytes as an encoded text: a password the first line passes, when it decodes to one,
    // and the fuzzer's own, which mostly fails.
    if (!text)
        return 0;
    const auto lines = codec::SplitLines(*text);
    std::vector<std::u16string> passwords{password};
    if (!lines.empty()) {
        const std::u16string first = codec::DecodeString(codec::TrimLine(lines.front()), alphabet);
        const std::size_t length = std::min<std::size_t>(first.size(), 1 + password.size() % 10);
        if (length > 0)
            passwords.push_back(first.substr(0, length));
    }
    for (const std::u16string& candidate : passwords) {
        const auto whole = codec::DecryptText(*text, candidate, alphabet);
        const fuzzing::Outcome streamed =
            fuzzing::decrypt(candidate, alphabet, bytes, sizes, kernels);
        fuzzing::require(streamed.finished == whole.passwordMatches);
        if (!whole.passwordMatches) {
            fuzzing::require(streamed.output.empty());
            continue;
        }
        const std::size_t lastDecoded =
            lines.empty() ? 0 : codec::DecodeString(codec::TrimLine(lines.back()), alphabet).size();
        const bool lastEmpty =
            !lines.empty() &&
            (lines.size() == 1 ? lastDecoded == candidate.size() : lastDecoded == 0);
        fuzzing::require(streamed.output == asLines(whole.text, lines.size(), lastEmpty));
    }
    return 0;
}
