#include "codec/LineCodec.h"

#include <algorithm>

namespace codec {
namespace {

constexpr std::size_t encodedLength(std::size_t textLength)
{
    return (textLength + 2) / 3 * 4;
}

// Groups start every four symbols and give at most three characters each.
constexpr std::size_t decodedLengthBound(std::size_t encodedLength)
{
    return (encodedLength + 3) / 4 * 3;
}

// The 65 symbols, with U+0000 standing in for any the alphabet lacks.
std::array<char16_t, AlphabetLength> symbolsOf(std::u16string_view alphabet)
{
    std::array<char16_t, AlphabetLength> symbols{};
    std::copy_n(alphabet.begin(), std::min(alphabet.size(), symbols.size()), symbols.begin());
    return symbols;
}

// Writes the encoded form of `text` to `out`, which has room for encodedLength(text.size())
// symbols. `symbols` holds the 65 symbols by value.
void encodeInto(std::u16string_view text, const char16_t* symbols, char16_t* out)
{
    const std::size_t n = text.size();
    const char16_t* in = text.data();

    // Three characters, cut to their low bytes, make one 24-bit group and four symbols.
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, out += 4) {
        const std::uint32_t group = (std::uint32_t(in[i] & 0xFFu) << 16) |
                                    (std::uint32_t(in[i + 1] & 0xFFu) << 8) |
                                    std::uint32_t(in[i + 2] & 0xFFu);
        // All four looked up before any is written: `symbols` might overlap `out` as far as the
        // compiler knows, and this order lets it write the four with one store.
        const char16_t s0 = symbols[group >> 18];
        const char16_t s1 = symbols[(group >> 12) & 0x3Fu];
        const char16_t s2 = symbols[(group >> 6) & 0x3Fu];
        const char16_t s3 = symbols[group & 0x3Fu];
        out[0] = s0;
        out[1] = s1;
        out[2] = s2;
        out[3] = s3;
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
}

// Symbol values of the characters U+0000..U+00FF, the first occurrence in the alphabet winning;
// 0 for every character that is not a symbol. Characters above U+00FF are rare enough in an
// alphabet that they are looked up by a search, and only when the alphabet has any.
struct SymbolValues
{
    const std::array<std::uint8_t, 256>& table;
    std::u16string_view alphabet; // its first 65 characters
    bool hasWide;

    int of(char16_t c) const
    {
        if (c <= 0xFF)
            return table[c];
        if (hasWide) {
            const std::size_t at = alphabet.find(c);
            if (at != std::u16string_view::npos)
                return static_cast<int>(at);
        }
        return 0;
    }
};

// Fills `table` for the alphabet's first 65 characters; returns whether any lies above U+00FF.
bool fillValues(std::u16string_view alphabet, std::array<std::uint8_t, 256>& table)
{
    table.fill(0);
    bool hasWide = false;
    // Backwards, so that the first occurrence of a character is the one that stays.
    for (std::size_t i = alphabet.size(); i-- > 0;) {
        const char16_t c = alphabet[i];
        if (c <= 0xFF)
            table[c] = static_cast<std::uint8_t>(i);
        else
            hasWide = true;
    }
    return hasWide;
}

// The characters of one group from its four values; a pad value reads as 0 bits here.
inline void writeGroup(int a, int b, int c, int d, char16_t* out, std::size_t count)
{
    out[0] = static_cast<char16_t>(((a & 63) << 2) | ((b & 48) >> 4));
    if (count > 1)
        out[1] = static_cast<char16_t>(((b & 15) << 4) | ((c & 60) >> 2));
    if (count > 2)
        out[2] = static_cast<char16_t>(((c & 3) << 6) | (d & 63));
}

// Writes the decoded form of `encoded` to `out`, which has room for
// decodedLengthBound(encoded.size()) characters; returns the end of what it wrote.
char16_t* decodeInto(std::u16string_view encoded, const SymbolValues& values, char16_t* out)
{
    const std::size_t n = encoded.size();
    const char16_t* in = encoded.data();

    // A group is decoded while its first position is not the last character, so a lone
    // trailing symbol is ignored and a group of two or three reads pads where symbols are missing.
    for (std::size_t i = 0; i + 1 < n; i += 4) {
        // The common case, tested once per group: four characters up to U+00FF, no pad in the
        // last two positions, three characters out.
        if (i + 4 <= n && (in[i] | in[i + 1] | in[i + 2] | in[i + 3]) <= 0xFF) {
            const int a = values.table[in[i]];
            const int b = values.table[in[i + 1]];
            const int c = values.table[in[i + 2]];
            const int d = values.table[in[i + 3]];
            if (((c | d) & PadValue) == 0) {
                writeGroup(a, b, c, d, out, 3);
                out += 3;
                continue;
            }
        }
        const int a = values.of(in[i]);
        const int b = values.of(in[i + 1]);
        const int c = i + 2 < n ? values.of(in[i + 2]) : PadValue;
        const int d = i + 3 < n ? values.of(in[i + 3]) : PadValue;
        const std::size_t count = c == PadValue ? 1 : d == PadValue ? 2 : 3;
        writeGroup(a, b, c, d, out, count);
        out += count;
    }
    return out;
}

std::u16string_view symbolPart(std::u16string_view alphabet)
{
    return alphabet.substr(0, std::min(alphabet.size(), AlphabetLength));
}

} // namespace

std::u16string EncodeString(std::u16string_view text, std::u16string_view alphabet)
{
    // A full alphabet serves as it is; only a short one is copied, padded with U+0000.
    std::array<char16_t, AlphabetLength> padded;
    const char16_t* symbols = alphabet.data();
    if (alphabet.size() < AlphabetLength) {
        padded = symbolsOf(alphabet);
        symbols = padded.data();
    }
    std::u16string result(encodedLength(text.size()), u'\0');
    encodeInto(text, symbols, result.data());
    return result;
}

std::u16string DecodeString(std::u16string_view encoded, std::u16string_view alphabet)
{
    std::array<std::uint8_t, 256> table;
    const std::u16string_view symbols = symbolPart(alphabet);
    const bool hasWide = fillValues(symbols, table);
    std::u16string result(decodedLengthBound(encoded.size()), u'\0');
    const char16_t* end = decodeInto(encoded, {table, symbols, hasWide}, result.data());
    result.resize(static_cast<std::size_t>(end - result.data()));
    return result;
}

LineCodec::LineCodec(std::u16string_view alphabet)
    : m_alphabet(symbolPart(alphabet)), m_symbols(symbolsOf(alphabet))
{
    m_hasWide = fillValues(m_alphabet, m_values);
}

void LineCodec::appendEncoded(std::u16string_view text, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + encodedLength(text.size()));
    encodeInto(text, m_symbols.data(), out.data() + start);
}

void LineCodec::appendDecoded(std::u16string_view encoded, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + decodedLengthBound(encoded.size()));
    const char16_t* end =
        decodeInto(encoded, {m_values, m_alphabet, m_hasWide}, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace codec
