#include "codec/LineCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace codec {
namespace {

// Symbol values of the characters U+0000..U+00FF, first occurrence in the alphabet winning;
// 0 for every character that is not a symbol. Characters above U+00FF are rare enough in an
// alphabet that they are looked up by a search, and only when the alphabet has any.
class SymbolTable
{
public:
    explicit SymbolTable(std::u16string_view alphabet)
        : m_alphabet(alphabet.substr(0, std::min(alphabet.size(), AlphabetLength)))
    {
        m_values.fill(0);
        std::array<bool, 256> seen{};
        for (std::size_t i = 0; i < m_alphabet.size(); ++i) {
            const char16_t c = m_alphabet[i];
            if (c > 0xFF) {
                m_hasWide = true;
            } else if (!seen[c]) {
                seen[c] = true;
                m_values[c] = static_cast<std::uint8_t>(i);
            }
        }
    }

    int value(char16_t c) const
    {
        if (c <= 0xFF)
            return m_values[c];
        if (m_hasWide) {
            const std::size_t at = m_alphabet.find(c);
            if (at != std::u16string_view::npos)
                return static_cast<int>(at);
        }
        return 0;
    }

private:
    std::u16string_view m_alphabet;
    std::array<std::uint8_t, 256> m_values{};
    bool m_hasWide = false;
};

// The 65 symbols, with U+0000 standing in for any the alphabet lacks.
std::array<char16_t, AlphabetLength> symbolsOf(std::u16string_view alphabet)
{
    std::array<char16_t, AlphabetLength> symbols{};
    for (std::size_t i = 0; i < symbols.size() && i < alphabet.size(); ++i)
        symbols[i] = alphabet[i];
    return symbols;
}

} // namespace

std::u16string EncodeString(std::u16string_view text, std::u16string_view alphabet)
{
    const auto symbols = symbolsOf(alphabet);
    const std::size_t n = text.size();
    std::u16string result((n + 2) / 3 * 4, u'\0');
    char16_t* out = result.data();
    const char16_t* in = text.data();

    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, out += 4) {
        const unsigned b1 = in[i] & 0xFFu;
        const unsigned b2 = in[i + 1] & 0xFFu;
        const unsigned b3 = in[i + 2] & 0xFFu;
        out[0] = symbols[b1 >> 2];
        out[1] = symbols[((b1 & 0x03u) << 4) | (b2 >> 4)];
        out[2] = symbols[((b2 & 0x0Fu) << 2) | (b3 >> 6)];
        out[3] = symbols[b3 & 0x3Fu];
    }
    if (i < n) {
        const unsigned b1 = in[i] & 0xFFu;
        const bool hasSecond = i + 1 < n;
        const unsigned b2 = hasSecond ? in[i + 1] & 0xFFu : 0u;
        out[0] = symbols[b1 >> 2];
        out[1] = symbols[((b1 & 0x03u) << 4) | (b2 >> 4)];
        out[2] = hasSecond ? symbols[(b2 & 0x0Fu) << 2] : symbols[PadValue];
        out[3] = symbols[PadValue];
    }
    return result;
}

std::u16string DecodeString(std::u16string_view encoded, std::u16string_view alphabet)
{
    const SymbolTable table(alphabet);
    const std::size_t n = encoded.size();
    std::u16string result(n, u'\0');
    char16_t* out = result.data();

    // A group is decoded while its first position is not the last character, so a lone
    // trailing symbol is ignored and a group of two or three reads pads where symbols are missing.
    for (std::size_t i = 0; i + 1 < n; i += 4) {
        const int a = table.value(encoded[i]);
        const int b = table.value(encoded[i + 1]);
        const int c = i + 2 < n ? table.value(encoded[i + 2]) : PadValue;
        const int d = i + 3 < n ? table.value(encoded[i + 3]) : PadValue;

        *out++ = static_cast<char16_t>(((a & 63) << 2) | ((b & 48) >> 4));
        if (c != PadValue) {
            *out++ = static_cast<char16_t>(((b & 15) << 4) | ((c & 60) >> 2));
            if (d != PadValue)
                *out++ = static_cast<char16_t>(((c & 3) << 6) | (d & 63));
        }
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

} // namespace codec
