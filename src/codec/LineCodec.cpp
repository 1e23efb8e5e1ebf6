#include "codec/LineCodec.h"

#include <algorithm>

namespace codec {
namespace {

// The 65 symbols, with U+0000 standing in for any the alphabet lacks.
std::array<char16_t, AlphabetLength> symbolsOf(std::u16string_view alphabet)
{
    std::array<char16_t, AlphabetLength> symbols{};
    std::copy_n(alphabet.begin(), std::min(alphabet.size(), symbols.size()), symbols.begin());
    return symbols;
}

// Writes the encoded form of `text` to `out`, which has room for encodedLength(text.size())
// symbols. `symbols` holds the 65 symbols by value.
void encodeInto(std::u16string_view text, const char16_t* symbols, const StreamKernels& kernels,
                char16_t* out)
{
    const std::size_t whole = text.size() / 3;
    kernels.encodeGroups16(text.data(), whole, symbols, out);
    if (const std::size_t rest = text.size() % 3; rest != 0)
        groups::encodeTail(text.data() + 3 * whole, rest, symbols, out + 4 * whole);
}

// A character's value by the table for characters up to U+00FF (fillValueTable). Characters above
// are rare enough in an alphabet that they are looked up by a search, and only when the alphabet
// has any.
struct SymbolValues
{
    const std::uint8_t* table;    // 256 entries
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
        return ForeignValue;
    }
};

// Writes the decoded form of `encoded` to `out`, which has room for
// decodedLengthBound(encoded.size()) + KernelMargin characters; returns how many it wrote.
std::size_t decodeInto(std::u16string_view encoded, const SymbolValues& values,
                       const StreamKernels& kernels, char16_t* out)
{
    const auto kernel = [&](const char16_t* in, std::size_t groups, char16_t* to) {
        return kernels.decodeGroups16(in, groups, values.table, to);
    };
    if (values.hasWide)
        return groups::decodeLine(
            kernel, encoded.data(), encoded.size(), [&](char16_t c) { return values.of(c); }, out);
    // Without symbols above U+00FF, a character's value without a branch.
    const auto latin1Only = [table = values.table](char16_t c) {
        const int value = table[c & 0xFF];
        return c <= 0xFF ? value : int(ForeignValue);
    };
    return groups::decodeLine(kernel, encoded.data(), encoded.size(), latin1Only, out);
}

std::u16string_view symbolPart(std::u16string_view alphabet)
{
    return alphabet.substr(0, std::min(alphabet.size(), AlphabetLength));
}

// The table of values for the alphabet DecodeString was given last, kept for each thread: the lines
// of a text come one by one with the same alphabet, and filling a table costs about as much as
// decoding a line. Trivial to construct, so that a thread's first use needs no guard.
struct LastValues
{
    std::array<char16_t, AlphabetLength> symbols;
    std::size_t size = AlphabetLength + 1; // no alphabet's, until the first is kept
    std::array<std::uint8_t, 256> table;
    bool hasWide;
};

const LastValues& valuesFor(std::u16string_view symbols)
{
    thread_local LastValues last;
    if (symbols.size() != last.size ||
        !std::equal(symbols.begin(), symbols.end(), last.symbols.begin())) {
        std::copy(symbols.begin(), symbols.end(), last.symbols.begin());
        last.size = symbols.size();
        last.hasWide = groups::fillValueTable(symbols, last.table.data());
    }
    return last;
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
    encodeInto(text, symbols, StreamKernels::best(), result.data());
    return result;
}

std::u16string DecodeString(std::u16string_view encoded, std::u16string_view alphabet)
{
    const std::u16string_view symbols = symbolPart(alphabet);
    const LastValues& values = valuesFor(symbols);
    std::u16string result(decodedLengthBound(encoded.size()) + KernelMargin, u'\0');
    result.resize(decodeInto(encoded, {values.table.data(), symbols, values.hasWide},
                             StreamKernels::best(), result.data()));
    return result;
}

LineCodec::LineCodec(std::u16string_view alphabet, const StreamKernels& kernels)
    : m_kernels(kernels), m_symbols(symbolsOf(alphabet)), m_symbolCount(symbolPart(alphabet).size())
{
    m_hasWide = groups::fillValueTable(symbolPart(alphabet), m_values.data());
}

void LineCodec::appendEncoded(std::u16string_view text, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + encodedLength(text.size()));
    encodeInto(text, m_symbols.data(), m_kernels, out.data() + start);
}

void LineCodec::appendDecoded(std::u16string_view encoded, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + decodedLengthBound(encoded.size()) + KernelMargin);
    const std::u16string_view symbols(m_symbols.data(), m_symbolCount);
    out.resize(start + decodeInto(encoded, {m_values.data(), symbols, m_hasWide}, m_kernels,
                                  out.data() + start));
}

} // namespace codec
