#pragma once

#include <cstddef>
#include <cstdint>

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

// How many elements (bytes or UTF-16 code units) a decoding or converting kernel may write past the
// end of its result: the buffers they write to have this much more room.
inline constexpr std::size_t KernelMargin = 32;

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

// The characters of one group from its four symbol values. A pad in the third place ends the
// group after one character, in the fourth after two; in the first two places it counts as 0
// bits. Writes three characters whatever the count; returns how many of them belong to the text.
template <class Out> inline std::size_t decodeGroup(int a, int b, int c, int d, Out* out)
{
    out[0] = static_cast<Out>(((a & 63) << 2) | ((b & 48) >> 4));
    out[1] = static_cast<Out>(((b & 15) << 4) | ((c & 60) >> 2));
    out[2] = static_cast<Out>(((c & 3) << 6) | (d & 63));
    return c == PadValue ? 1 : d == PadValue ? 2 : 3;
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

// Whole groups, for as long as none holds a pad or a character above U+00FF: the plain decoding
// kernel. `values` maps each character up to U+00FF to its value, 64 for the pad. Returns the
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
        if ((a | b | c | d) & PadValue)
            break;
        decodeGroup(a, b, c, d, out);
    }
    return g;
}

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
        if (size - i >= 8) { // a group with a pad, or with a character the kernel leaves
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
