#include "codec/TextRuns.h"

#include "codec/LineCodec.h"
#include "codec/LineText.h"

namespace codec {
namespace {

// Read back, a text's final line break adds no line: a text whose last line is empty ends with a
// line break, or that line would be lost on the way back (the next run, the clipboard, the
// command). `lastLineStart` is where the last line begins in the text.
void endEmptyLastLine(std::u16string& text, std::size_t lines, std::size_t lastLineStart)
{
    if (lines > 0 && text.size() == lastLineStart)
        text += u'\n';
}

} // namespace

std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::u16string EncryptText(std::u16string_view plainText, std::u16string_view prefix,
                           std::u16string_view alphabet)
{
    const auto lines = SplitLines(plainText);
    const LineCodec codec(alphabet);
    std::u16string result;
    result.reserve(plainText.size() / 3 * 4 + lines.size() * 5 + prefix.size() * 2);
    std::size_t lastLineStart = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += u'\n';
        lastLineStart = result.size();
        const std::u16string_view line = TrimLine(lines[i]);
        if (i == 0)
            codec.appendEncoded(std::u16string(prefix) + std::u16string(line), result);
        else
            codec.appendEncoded(line, result);
    }
    endEmptyLastLine(result, lines.size(), lastLineStart);
    return result;
}

DecryptResult DecryptText(std::u16string_view encodedText, std::u16string_view password,
                          std::u16string_view alphabet)
{
    const auto lines = SplitLines(encodedText);
    const LineCodec codec(alphabet);
    std::u16string first;
    if (!lines.empty())
        codec.appendDecoded(TrimLine(lines.front()), first);
    const std::u16string_view extracted = std::u16string_view(first).substr(0, password.size());
    DecryptResult result;
    result.passwordMatches = !extracted.empty() && extracted == password;
    if (!result.passwordMatches)
        return result;

    // Four symbols give three characters; each line may end in a short group and a line break,
    // and the kernels want their margin behind the last line.
    result.text.reserve(encodedText.size() / 4 * 3 + lines.size() * 4 + KernelMargin);
    result.text += std::u16string_view(first).substr(password.size());
    std::size_t lastLineStart = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        result.text += u'\n';
        lastLineStart = result.text.size();
        codec.appendDecoded(TrimLine(lines[i]), result.text);
    }
    endEmptyLastLine(result.text, lines.size(), lastLineStart);
    return result;
}

std::optional<UncarriableCharacter> FindUncarriableCharacter(std::u16string_view text)
{
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n'))) {
            ++line;
            lineStart = i + 1;
        } else if (c > 0xFF) {
            char32_t character = c;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                character = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            return UncarriableCharacter{line, i - lineStart + 1, character};
        }
    }
    return std::nullopt;
}

std::u16string_view PasswordPrefix(std::u16string_view password)
{
    return password.substr(0, PasswordPrefixLength);
}

} // namespace codec
