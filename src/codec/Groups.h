#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The codec's arithmetic, in one place for every loop that encodes or decodes: the plain kernels,
// the tails of the vector kernels, the window's codec and the streaming runs.
//
// Three 8-bit characters make one 24-bit group, written as four 6-bit values, high bits first,
// each as the alphabet's symbol of that value. A short last group of one or two characters is
// written with the pad symbol (value 64) in the places it lacks. Decoding reads groups of four
// symbols by decodeGroup()'s rules.
namespace codec {

inline constexpr std::size_t AlphabetLength = 65;
inline constexpr int PadValue = 64;

// The value a table of values gives a character that is no symbol. It carries the pad's bit 6, so
// that the loops find both by one test and leave their groups to decodeGroup(), and bit 7, which
// tells it from the pad. decodeGroup() masks both away: such a character decodes as value 0.
inline constexpr std::uint8_t ForeignValue = 0xC0;

// How many elements (bytes or UTF-16 code units) a decoding or converting kernel may write past the
// end of its result: the buffers they write to have this much more room.
inline constexpr std::size_t KernelMargin = 32;

// The line kernels (StreamKernels::encodeLines, decodeLines) move lines in blocks: they may read up
// to this many bytes past the end of the last line of their text and write as many past their
// result.
inline constexpr std::size_t LineMargin = 256;

constexpr std::size_t encodedLength(std::size_t characters)
{
    return (characters + 2) / 3 * 4;
}

// Groups start every four symbols and give at most three characters each.
constexpr std::size_t decodedLengthBound(std::size_t symbols)
{
    return (symbols + 3) / 4 * 3;
}

namespace groups {

// One group: the low 8 bits of in[0], in[1], in[2] as four symbols. `symbols` holds the symbols by
// value.
template <class Char, class Symbol, class Out>
inline void encodeGroup(const Char* in, const Symbol* symbols, Out* out)
{
    const std::uint32_t group = (std::uint32_t(in[0] & 0xFFu) << 16) |
                                (std::uint32_t(in[1] & 0xFFu) << 8) | std::uint32_t(in[2] & 0xFFu);
    // All four looked up before any is written: `symbols` might overlap `out` as far as the
    // compiler knows, and this order lets it write the four with one store.
    const Out s0 = static_cast<Out>(symbols[group >> 18]);
    const Out s1 = static_cast<Out>(symbols[(group >> 12) & 0x3Fu]);
    const Out s2 = static_cast<Out>(symbols[(group >> 6) & 0x3Fu]);
    const Out s3 = static_cast<Out>(symbols[group & 0x3Fu]);
    out[0] = s0;
    out[1] = s1;
    out[2] = s2;
    out[3] = s3;
}

// Whole groups, one after the other: the plain encoding kernel.
template <class Char, class Symbol, class Out>
void encodeGroups(const Char* in, std::size_t groups, const Symbol* symbols, Out* out)
{
    for (std::size_t g = 0; g < groups; ++g, in += 3, out += 4)
        encodeGroup(in, symbols, out);
}

// The short last group of a text, `count` (1 or 2) characters: their symbols, then pads in the
// places they leave. `symbols` holds all 65, the pad last.
template <class Char, class Symbol, class Out>
inline void encodeTail(const Char* in, std::size_t count, const Symbol* symbols, Out* out)
{
    const unsigned b1 = in[0] & 0xFFu;
    const unsigned b2 = count > 1 ? in[1] & 0xFFu : 0u;
    out[0] = static_cast<Out>(symbols[b1 >> 2]);
    out[1] = static_cast<Out>(symbols[((b1 & 0x03u) << 4) | (b2 >> 4)]);
    out[2] = static_cast<Out>(count > 1 ? symbols[(b2 & 0x0Fu) << 2] : symbols[PadValue]);
    out[3] = static_cast<Out>(symbols[PadValue]);
}

// A line of `size` characters: its whole groups by `kernel` (an encoding kernel, called as
// kernel(in, groups, symbols, out)), then its short last group with pads. `symbols` holds all 65.
// Returns the end of what it wrote.
template <class Kernel, class Char, class Symbol, class Out>
inline Out* encodeLine(const Kernel& kernel, const Char* in, std::size_t size,
                       const Symbol* symbols, Out* out)
{
    const std::size_t whole = size / 3;
    kernel(in, whole, symbols, out);
    out += 4 * whole;
    if (const std::size_t rest = size % 3; rest != 0) {
        encodeTail(in + 3 * whole, rest, symbols, out);
        out += 4;
    }
    return out;
}

// The characters of one group from its four symbol values. A pad in the third place ends the
// group after one character, in the fourth after two; in the first two places it counts as 0
// bits. Writes three characters whatever the count; returns how many of them belong to the text.
template <class Out> inline std::size_t decodeGroup(int a, int b, int c, int d, Out* out)
{
    out[0] = static_cast<Out>(((a & 63) << 2) | ((b & 48) >> 4));
    out[1] = static_cast<Out>(((b & 15) << 4) | ((c & 60) >> 2));
    out[2] = static_cast<Out>(((c & 3) << 6) | (d & 63));
    // Without a branch: which of the three a line's last group is, is as good as random.
    return 1 + std::size_t(c != PadValue) * (1 + std::size_t(d != PadValue));
}

// The group of `count` symbols at `in`: 4, or 2 or 3 for a short last group, which reads pads
// where its symbols are missing; a lone last symbol gives nothing. `valueOf` gives a symbol's
// value. Writes three characters for a group of two or more; returns how many belong to the text.
template <class Char, class ValueOf, class Out>
inline std::size_t decodeGroupAt(const Char* in, std::size_t count, const ValueOf& valueOf,
                                 Out* out)
{
    if (count < 2)
        return 0;
    return decodeGroup(valueOf(in[0]), valueOf(in[1]), count > 2 ? valueOf(in[2]) : PadValue,
                       count > 3 ? valueOf(in[3]) : PadValue, out);
}

// The table of values of the characters U+0000..U+00FF for the alphabet's first 65 characters:
// each symbol's position, the first occurrence winning, ForeignValue for every other character.
// Returns whether a symbol lies above U+00FF, which only a search finds.
inline bool fillValueTable(std::u16string_view alphabet, std::uint8_t* table)
{
    if (alphabet.size() > AlphabetLength)
        alphabet = alphabet.substr(0, AlphabetLength);
    for (std::size_t c = 0; c < 256; ++c)
        table[c] = ForeignValue;
    char16_t all = 0;
    for (const char16_t c : alphabet)
        all |= c;
    // Backwards, so that the first occurrence of a character is the one that stays. The common
    // case goes without a branch: DecodeString fills a table for every line.
    if (all <= 0xFF) {
        for (std::size_t i = alphabet.size(); i-- > 0;)
            table[alphabet[i]] = static_cast<std::uint8_t>(i);
        return false;
    }
    for (std::size_t i = alphabet.size(); i-- > 0;) {
        if (alphabet[i] <= 0xFF)
            table[alphabet[i]] = static_cast<std::uint8_t>(i);
    }
    return true;
}

// Whole groups, for as long as none holds a pad, a character outside the alphabet or one above
// U+00FF: the plain decoding kernel. `values` is a table of values (fillValueTable). Returns the
// groups done.
template <class Char, class Out>
std::size_t decodeGroups(const Char* in, std::size_t groups, const std::uint8_t* values, Out* out)
{
    std::size_t g = 0;
    for (; g < groups; ++g, in += 4, out += 3) {
        if constexpr (sizeof(Char) > 1) {
            if ((in[0] | in[1] | in[2] | in[3]) > 0xFF)
                break;
        }
        const int a = values[in[0]];
        const int b = values[in[1]];
        const int c = values[in[2]];
        const int d = values[in[3]];
        if ((a | b | c | d) & PadValue) // the pad, or ForeignValue
            break;
        decodeGroup(a, b, c, d, out);
    }
    return g;
}

// A byte's value by a table of values (fillValueTable), for decodeGroupAt().
struct ByTable
{
    const std::uint8_t* values;
    int operator()(std::uint8_t c) const { return values[c]; }
};

// A line of `size` symbols: whole groups by `kernel` (a decoding kernel, called as
// kernel(in, groups, out)), each group it stops at and the short last group by decodeGroupAt().
// The last whole group, where an encoded line keeps its pads, goes the plain way at once. `out` has
// room for decodedLengthBound(size) + KernelMargin characters. Returns how many it wrote.
template <class Char, class Kernel, class ValueOf, class Out>
std::size_t decodeLine(const Kernel& kernel, const Char* in, std::size_t size,
                       const ValueOf& valueOf, Out* out)
{
    std::size_t i = 0;
    std::size_t k = 0;
    while (size - i >= 8) {
        const std::size_t done = kernel(in + i, (size - i) / 4 - 1, out + k);
        i += 4 * done;
        k += 3 * done;
        if (size - i >= 8) { // a group with a pad, or with a character outside the alphabet
            k += decodeGroupAt(in + i, 4, valueOf, out + k);
            i += 4;
        }
    }
    if (size - i >= 4) {
        k += decodeGroupAt(in + i, 4, valueOf, out + k);
        i += 4;
    }
    return k + decodeGroupAt(in + i, size - i, valueOf, out + k);
}

} // namespace groups
} // namespace codec
