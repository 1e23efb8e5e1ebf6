#include "codec/TextRuns.h"

#include "codec/LineCodec.h"
#include "codec/LineText.h"

#include <algorithm>

namespace codec {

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

namespace {

// The lines of a text as the runs take them: trimmed.
std::vector<std::u16string_view> trimmedLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines = SplitLines(text);
    for (std::u16string_view& line : lines)
        line = TrimLine(line);
    return lines;
}

// A string as a result buffer: sized to the room asked for.
ResultBuffer bufferIn(std::u16string& text)
{
    return [&text](std::size_t size) {
        text.resize(size);
        return text.data();
    };
}

} // namespace

std::size_t EncryptText(std::u16string_view plainText, std::u16string_view prefix,
                        std::u16string_view alphabet, const ResultBuffer& buffer)
{
    const auto lines = trimmedLines(plainText);
    // The first line with the prefix, each other one after its line break.
    std::size_t length = lines.empty() ? 0 : encodedLength(prefix.size() + lines.front().size());
    for (std::size_t i = 1; i < lines.size(); ++i)
        length += 1 + encodedLength(lines[i].size());
    char16_t* out = buffer(length);
    const LineCodec codec(alphabet);
    if (!lines.empty())
        out = codec.encode(std::u16string(prefix) + std::u16string(lines.front()), out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        *out++ = u'\n';
        out = codec.encode(lines[i], out);
    }
    return length;
}

std::u16string EncryptText(std::u16string_view plainText, std::u16string_view prefix,
                           std::u16string_view alphabet)
{
    std::u16string result;
    EncryptText(plainText, prefix, alphabet, bufferIn(result));
    return result;
}

std::optional<std::size_t> DecryptText(std::u16string_view encodedText,
                                       std::u16string_view password, std::u16string_view alphabet,
                                       const ResultBuffer& buffer)
{
    const auto lines = trimmedLines(encodedText);
    const LineCodec codec(alphabet);
    std::u16string first;
    if (!lines.empty())
        codec.appendDecoded(lines.front(), first);
    const std::u16string_view extracted = std::u16string_view(first).substr(0, password.size());
    if (extracted.empty() || extracted != password)
        return std::nullopt;

    // Each line gives at most three characters per group of four symbols, after its line break;
    // the kernels want their margin behind the last one.
    std::size_t room = first.size() - password.size() + KernelMargin;
    for (std::size_t i = 1; i < lines.size(); ++i)
        room += 1 + decodedLengthBound(lines[i].size());
    char16_t* const start = buffer(room);
    char16_t* out = std::copy(first.begin() + std::ptrdiff_t(password.size()), first.end(), start);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        *out++ = u'\n';
        out = codec.decode(lines[i], out);
    }
    return static_cast<std::size_t>(out - start);
}

DecryptResult DecryptText(std::u16string_view encodedText, std::u16string_view password,
                          std::u16string_view alphabet)
{
    DecryptResult result;
    const auto length = DecryptText(encodedText, password, alphabet, bufferIn(result.text));
    result.passwordMatches = length.has_value();
    result.text.resize(length.value_or(0));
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
