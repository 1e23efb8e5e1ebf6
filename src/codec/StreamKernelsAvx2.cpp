// The AVX2 form of the streaming codec's inner loops. The functions carry their own target, so
// the rest of the program keeps the baseline instruction set; StreamKernels::avx2() hands them out
// only on a processor that has AVX2.
#include "codec/StreamKernels.h"

#include "codec/Groups.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <immintrin.h>

namespace codec {
namespace {

#define CHIFFROLAN_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// For each 8-bit mask: the positions of its set bits, in order, as pshufb indices; the second
// table for the upper eight bytes of a 16-byte half.
constexpr std::array<std::array<std::uint8_t, 8>, 256> makeCompactionTable(std::uint8_t offset)
{
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (mask & (1u << bit))
                table[mask][n++] = static_cast<std::uint8_t>(bit + offset);
        for (; n < 8; ++n)
            table[mask][n] = 0x80; // zero; lies beyond what the caller keeps
    }
    return table;
}
alignas(64) constexpr auto LowCompaction = makeCompactionTable(0);
alignas(64) constexpr auto HighCompaction = makeCompactionTable(8);

// The bytes of `b` where the byte of `mask` has its sign bit set, else those of `a`. Written out,
// because GCC turns the intrinsic into a comparison with zero and the blend, an instruction more
// for a mask whose other bits are anything.
CHIFFROLAN_AVX2 inline __m256i blendBySign(__m256i a, __m256i b, __m256i mask)
{
#if defined(__clang__)
    return _mm256_blendv_epi8(a, b, mask);
#else
    __m256i blended;
    asm("vpblendvb %3, %2, %1, %0" : "=x"(blended) : "x"(a), "x"(b), "x"(mask));
    return blended;
#endif
}

CHIFFROLAN_AVX2 inline void compact8(__m128i half, unsigned mask, const auto& table,
                                     std::uint8_t* out)
{
    const __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&table[mask]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(half, index));
}

// The places in the output of the line feeds and carriage returns of a block: bit b of `found`
// marks one at byte b, which lands behind the bytes of `keep` below it. Whether a block holds a
// break is as good as random, so the first is noted without a branch: always written, counted
// only when there is one.
CHIFFROLAN_AVX2 inline std::size_t noteBreaks(std::uint64_t found, std::uint64_t keep,
                                              std::size_t at, std::uint32_t* breaks)
{
    // 64 when there is none, which keeps all of `keep`.
    const auto first = static_cast<unsigned>(_tzcnt_u64(found));
    breaks[0] = static_cast<std::uint32_t>(at + _mm_popcnt_u64(_bzhi_u64(keep, first)));
    std::size_t n = found != 0;
    for (found &= found - 1; found != 0; found &= found - 1) {
        const std::uint64_t below = _bzhi_u64(keep, static_cast<unsigned>(_tzcnt_u64(found)));
        breaks[n++] = static_cast<std::uint32_t>(at + _mm_popcnt_u64(below));
    }
    return n;
}

// How many bits each 8-bit mask has set.
constexpr std::array<std::uint8_t, 256> makeCountTable()
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask)
        table[mask] = static_cast<std::uint8_t>(std::popcount(mask));
    return table;
}
alignas(64) constexpr auto KeptCount = makeCountTable();

// The bytes of `a` and then of `b` whose bit in `keep` is set, in order, to `out`; may write up to
// 8 bytes past the kept ones.
CHIFFROLAN_AVX2 inline void compact64(__m256i a, __m256i b, std::uint64_t keep, std::uint8_t* out)
{
    // The mask's eight bytes index the tables; read back from memory, each takes one load, where
    // the compiler would shift each out of a register in three steps.
    std::uint64_t stored = keep;
    asm("" : "+m"(stored));
    const auto* k = reinterpret_cast<const std::uint8_t*>(&stored);
    const __m128i halves[4] = {_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1),
                               _mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1)};
    for (int j = 0; j < 8; ++j) {
        compact8(halves[j / 2], k[j], j % 2 == 0 ? LowCompaction : HighCompaction, out);
        out += KeptCount[k[j]];
    }
}

// The sign bits of 64 bytes.
CHIFFROLAN_AVX2 inline std::uint64_t mask64(__m256i low, __m256i high)
{
    return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(low))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(high))) << 32;
}

// The characters begun by the lead bytes among `v`, whose next bytes are those at `next`.
CHIFFROLAN_AVX2 inline __m256i begun(__m256i v, const std::uint8_t* next)
{
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
    return _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v, _mm256_set1_epi8(0x03)), 6),
                           _mm256_and_si256(after, _mm256_set1_epi8(0x3F)));
}

// Blocks of 64 bytes, always a whole block forward. Each lead byte becomes the character it begins,
// from its own low bits and those of the byte after it, which a second load 1 byte further on
// brings to its place; the continuation bytes are dropped. A lead at a block's end is checked with
// the next block, whose first byte must continue it.
CHIFFROLAN_AVX2 StreamKernels::Narrowed utf8ToLatin1Avx2(const std::uint8_t* in, std::size_t size,
                                                         std::uint8_t* out, std::uint32_t* breaks)
{
    std::size_t i = 0;
    std::size_t o = 0;
    std::size_t found = 0;
    const __m256i zero = _mm256_setzero_si256();
    // LF and CR (and NUL) are the bytes that equal their entry, looked up by their low four bits;
    // a byte from 0x80 up looks up 0, which it is not.
    const __m256i controls =
        _mm256_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, '\r', -1, -1, 0, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, '\r', -1, -1);
    std::uint64_t leadBefore = 0; // the block before ended with a lead byte
    for (; i + 65 <= size; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
        // A NUL counts as a byte from 0x80 up that is neither a lead nor a continuation byte, so
        // that the check below stops before it.
        const std::uint64_t high = mask64(_mm256_or_si256(a, _mm256_cmpeq_epi8(a, zero)),
                                          _mm256_or_si256(b, _mm256_cmpeq_epi8(b, zero)));
        const std::uint64_t control =
            mask64(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(controls, a), a),
                   _mm256_cmpeq_epi8(_mm256_shuffle_epi8(controls, b), b));
        if (high == 0) {
            if (leadBefore != 0)
                break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o + 32), b);
            found += noteBreaks(control, ~std::uint64_t(0), o, breaks + found);
            o += 64;
            continue;
        }
        // Continuation bytes 0x80..0xBF are the signed bytes below -64; leads are C2 and C3.
        const __m256i below = _mm256_set1_epi8(-64);
        const std::uint64_t cont = mask64(_mm256_cmpgt_epi8(below, a), _mm256_cmpgt_epi8(below, b));
        const __m256i fe = _mm256_set1_epi8(char(0xFE));
        const __m256i c2 = _mm256_set1_epi8(char(0xC2));
        const __m256i leadsA = _mm256_cmpeq_epi8(_mm256_and_si256(a, fe), c2);
        const __m256i leadsB = _mm256_cmpeq_epi8(_mm256_and_si256(b, fe), c2);
        const std::uint64_t lead = mask64(leadsA, leadsB);
        if (high != (cont | lead) || cont != ((lead << 1) | leadBefore))
            break;
        const std::uint64_t keep = ~cont;
        compact64(blendBySign(a, begun(a, in + i + 1), leadsA),
                  blendBySign(b, begun(b, in + i + 33), leadsB), keep, out + o);
        found += noteBreaks(control, keep, o, breaks + found);
        o += _mm_popcnt_u64(keep);
        leadBefore = lead >> 63;
    }
    // A lead at the end whose continuation byte was not checked goes with the rest, and so does
    // the character made of it.
    i -= leadBefore;
    o -= leadBefore;
    const StreamKernels::Narrowed rest =
        StreamKernels::scalar().utf8ToLatin1(in + i, size - i, out + o, breaks + found);
    for (std::size_t k = found; k < found + rest.breaks; ++k)
        breaks[k] += static_cast<std::uint32_t>(o);
    return {i + rest.taken, o + rest.written, found + rest.breaks};
}

// 64 symbols looked up by value: four 16-entry tables, chosen by the value's two high bits.
struct SymbolTables
{
    __m256i part[4];
};

// A value's bits 4 and 5 pick one of the four tables, its low four bits the entry: bit k moves to
// the sign bit that blendv reads by a shift of 7 - k (the shifts work on 16 bits, but what spills
// into the upper byte lands below its sign bit).
CHIFFROLAN_AVX2 inline __m256i lookUp(const SymbolTables& tables, __m256i values)
{
    const __m256i bit4 = _mm256_slli_epi16(values, 3);
    const __m256i bit5 = _mm256_slli_epi16(values, 2);
    const __m256i low = blendBySign(_mm256_shuffle_epi8(tables.part[0], values),
                                    _mm256_shuffle_epi8(tables.part[1], values), bit4);
    const __m256i high = blendBySign(_mm256_shuffle_epi8(tables.part[2], values),
                                     _mm256_shuffle_epi8(tables.part[3], values), bit4);
    return blendBySign(low, high, bit5);
}

// The four symbols of each group whose three bytes stand at the start of a 12-byte slot of
// `slots` (two slots of 12 bytes, one per 16-byte half, or one in the lower half). The bytes
// b0 b1 b2 of each group are first laid out as b1 b0 b2 b1, so that each 16-bit half holds the
// bits of two symbols, which the multiplications move into place.
CHIFFROLAN_AVX2 inline __m256i encodeSlots(const SymbolTables& tables, __m256i slots)
{
    const __m256i reordered = _mm256_shuffle_epi8(
        slots, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3,
                                5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i ac = _mm256_mulhi_epu16(
        _mm256_and_si256(reordered, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
    const __m256i bd = _mm256_mullo_epi16(
        _mm256_and_si256(reordered, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
    return lookUp(tables, _mm256_or_si256(ac, bd));
}

// Eight groups (24 characters) as two slots of 12 bytes, and four groups as one, read from bytes
// or from the low bytes of UTF-16 code units; nothing past the groups is read.
CHIFFROLAN_AVX2 inline __m256i eightGroups(const std::uint8_t* in)
{
    // The upper slot is read from 4 bytes earlier and moved down.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high =
        _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)), 4);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}
CHIFFROLAN_AVX2 inline __m256i eightGroups(const char16_t* in)
{
    const __m256i lowBytes = _mm256_set1_epi16(0xFF);
    const __m256i first = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)),
                                           lowBytes); // characters 0..15
    const __m256i rest = _mm256_zextsi128_si256(
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)),
                      _mm256_castsi256_si128(lowBytes))); // characters 16..23
    // Packed per half: 0..7 16..23 | 8..15 (zeros); in 4-byte steps into 0..11 | 12..23.
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, rest),
                                       _mm256_setr_epi32(0, 1, 4, 4, 5, 2, 3, 3));
}
CHIFFROLAN_AVX2 inline __m256i fourGroups(const std::uint8_t* in)
{
    std::uint32_t last;
    std::memcpy(&last, in + 8, 4);
    return _mm256_zextsi128_si256(_mm_insert_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)), static_cast<int>(last), 2));
}
CHIFFROLAN_AVX2 inline __m256i fourGroups(const char16_t* in)
{
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    const __m128i first =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), lowBytes);
    const __m128i rest =
        _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 8)), lowBytes);
    return _mm256_zextsi128_si256(_mm_packus_epi16(first, rest));
}

// 16 bytes as bytes or as UTF-16 code units.
CHIFFROLAN_AVX2 inline void store16(__m128i bytes, std::uint8_t* out)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}
CHIFFROLAN_AVX2 inline void store16(__m128i bytes, char16_t* out)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(bytes));
}

// The 64 symbols as the tables of lookUp(), from bytes or from UTF-16 symbols up to U+00FF; false
// for UTF-16 symbols above, which only the plain loop writes.
CHIFFROLAN_AVX2 inline bool symbolTables(const std::uint8_t* symbols, SymbolTables& tables)
{
    for (int k = 0; k < 4; ++k)
        tables.part[k] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(symbols + 16 * k)));
    return true;
}
CHIFFROLAN_AVX2 inline bool symbolTables(const char16_t* symbols, SymbolTables& tables)
{
    __m256i units[4];
    for (int k = 0; k < 4; ++k)
        units[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(symbols + 16 * k));
    const __m256i all =
        _mm256_or_si256(_mm256_or_si256(units[0], units[1]), _mm256_or_si256(units[2], units[3]));
    if (!_mm256_testz_si256(all, _mm256_set1_epi16(static_cast<short>(0xFF00))))
        return false;
    for (int k = 0; k < 4; k += 2) {
        // Packed per half and put in order: symbols 16k..16k+31.
        const __m256i bytes =
            _mm256_permute4x64_epi64(_mm256_packus_epi16(units[k], units[k + 1]), 0xD8);
        tables.part[k] = _mm256_permute2x128_si256(bytes, bytes, 0x00);
        tables.part[k + 1] = _mm256_permute2x128_si256(bytes, bytes, 0x11);
    }
    return true;
}

template <class Char>
CHIFFROLAN_AVX2 inline void encodeEight(const SymbolTables& tables, const Char* in, Char* out)
{
    const __m256i encoded = encodeSlots(tables, eightGroups(in));
    store16(_mm256_castsi256_si128(encoded), out);
    store16(_mm256_extracti128_si256(encoded, 1), out + 16);
}

// Lines of up to FixedBlocks blocks of eight groups take that many blocks whatever their length,
// the later ones ending with the last group (doing some groups again): a loop over a number of
// blocks that varies from line to line would guess its end wrong about once a line, which costs
// more than a block.
constexpr std::size_t FixedBlocks = 5;

// Whole groups by tables made once. The last groups go by a block that ends with them, writing
// some symbols a second time; fewer than four go the plain way.
template <class Char, class Symbol>
CHIFFROLAN_AVX2 inline void encodeWithTables(const SymbolTables& tables, const Char* in,
                                             std::size_t groups, const Symbol* symbols, Char* out)
{
    if (groups >= 8 && groups <= 8 * FixedBlocks) {
        const std::size_t last = groups - 8;
        for (std::size_t g = 0; g < 8 * FixedBlocks; g += 8) {
            const std::size_t at = g < last ? g : last;
            encodeEight(tables, in + 3 * at, out + 4 * at);
        }
    } else if (groups >= 8) {
        for (std::size_t g = 0; g + 8 <= groups; g += 8)
            encodeEight(tables, in + 3 * g, out + 4 * g);
        if (groups % 8 != 0)
            encodeEight(tables, in + 3 * (groups - 8), out + 4 * (groups - 8));
    } else if (groups >= 4) {
        store16(_mm256_castsi256_si128(encodeSlots(tables, fourGroups(in))), out);
        const std::size_t last = groups - 4;
        store16(_mm256_castsi256_si128(encodeSlots(tables, fourGroups(in + 3 * last))),
                out + 4 * last);
    } else {
        groups::encodeGroups(in, groups, symbols, out);
    }
}

template <class Char, class Symbol>
CHIFFROLAN_AVX2 void encodeGroupsAvx2(const Char* in, std::size_t groups, const Symbol* symbols,
                                      Char* out)
{
    SymbolTables tables;
    if (!symbolTables(symbols, tables))
        return groups::encodeGroups(in, groups, symbols, out);
    encodeWithTables(tables, in, groups, symbols, out);
}

// Eight groups of a line's text into their 32 symbols: read by two loads that may go 4 bytes past
// the groups (the text has room after its lines), written by one store.
CHIFFROLAN_AVX2 inline __m256i lineBlock(const SymbolTables& tables, const std::uint8_t* in,
                                         __m256i keep = _mm256_set1_epi8(-1))
{
    return encodeSlots(
        tables, _mm256_and_si256(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + 12),
                                                     reinterpret_cast<const __m128i*>(in)),
                                 keep));
}

// For a line's last block, by how many characters its short last group lacks (0, 1 or 2): the
// characters of the block that belong to the line, as a byte mask over its two 12-byte slots, and
// its symbols that are pads.
struct LastBlockMasks
{
    alignas(32) std::uint8_t characters[3][32];
    alignas(32) std::uint8_t pads[3][32];
};
constexpr LastBlockMasks makeLastBlockMasks()
{
    LastBlockMasks masks{};
    for (int lacking = 0; lacking < 3; ++lacking) {
        for (int j = 0; j < 32; ++j) {
            const int character = j < 16 ? j : 12 + (j - 16); // slot byte j
            const bool inSlot = j % 16 < 12;
            masks.characters[lacking][j] = inSlot && character < 24 - lacking ? 0xFF : 0;
            masks.pads[lacking][j] = j >= 32 - lacking ? 0xFF : 0;
        }
    }
    return masks;
}
constexpr LastBlockMasks LastBlock = makeLastBlockMasks();

// Lines into their symbols, each followed by a line feed; the tables are made once for all. A
// line of as many blocks of eight groups as the longest line of the call needs (its short last
// group counted) takes that many blocks whatever its length: the later ones end with its last
// group and write some symbols again, and the last reads the short group's characters with the
// line's next characters masked away and writes its pads. A loop over a number of blocks that
// varies from line to line would guess its end wrong about once a line, which costs more than a
// block. Lines too short or too long for that go the plain way around the vector loops.
CHIFFROLAN_AVX2 std::size_t encodeLinesAvx2(const std::uint8_t* text, const LineSpan* lines,
                                            std::size_t count, const std::uint8_t* symbols,
                                            std::uint8_t* out)
{
    SymbolTables tables;
    symbolTables(symbols, tables);
    const __m256i pad = _mm256_set1_epi8(static_cast<char>(symbols[PadValue]));
    std::size_t longest = 0;
    for (const LineSpan* line = lines; line != lines + count; ++line)
        longest = std::max<std::size_t>(longest, line->end - line->begin);
    const std::size_t blocks = std::min((encodedLength(longest) / 4 + 7) / 8, FixedBlocks);
    std::uint8_t* const start = out;
    for (const LineSpan* line = lines; line != lines + count; ++line) {
        const std::uint8_t* in = text + line->begin;
        const std::size_t size = line->end - line->begin;
        const std::size_t groups = (size + 2) / 3; // the short last group with them
        if (groups >= 8 && groups <= 8 * blocks) {
            const std::size_t last = groups - 8;
            for (std::size_t g = 0; g + 8 < 8 * blocks; g += 8) {
                const std::size_t at = std::min(g, last);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * at),
                                    lineBlock(tables, in + 3 * at));
            }
            const std::size_t lacking = 3 * groups - size;
            const __m256i keep =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(LastBlock.characters[lacking]));
            const __m256i pads =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(LastBlock.pads[lacking]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * last),
                                blendBySign(lineBlock(tables, in + 3 * last, keep), pad, pads));
            out += 4 * groups;
        } else {
            const std::size_t whole = size / 3;
            encodeWithTables(tables, in, whole, symbols, out);
            out += 4 * whole;
            if (const std::size_t rest = size % 3; rest != 0) {
                groups::encodeTail(in + 3 * whole, rest, symbols, out);
                out += 4;
            }
        }
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - start);
}

// 32 symbols (eight groups) as bytes in a vector; false for UTF-16 code units above U+00FF. Or
// 16 (four groups) in both halves, so that the upper half is as clean as the lower one.
CHIFFROLAN_AVX2 inline bool eightGroupSymbols(const std::uint8_t* in, __m256i& symbols)
{
    symbols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    return true;
}
CHIFFROLAN_AVX2 inline bool eightGroupSymbols(const char16_t* in, __m256i& symbols)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16));
    if (!_mm256_testz_si256(_mm256_or_si256(first, second),
                            _mm256_set1_epi16(static_cast<short>(0xFF00))))
        return false;
    symbols = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    return true;
}
CHIFFROLAN_AVX2 inline bool fourGroupSymbols(const std::uint8_t* in, __m256i& symbols)
{
    symbols = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    return true;
}
CHIFFROLAN_AVX2 inline bool fourGroupSymbols(const char16_t* in, __m256i& symbols)
{
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    if (!_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF00))))
        return false;
    symbols = _mm256_broadcastsi128_si256(
        _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1)));
    return true;
}

// The values of the characters up to 0x7F, in eight tables of 16.
struct ValueTables
{
    __m256i part[8];
};

CHIFFROLAN_AVX2 inline ValueTables valueTables(const std::uint8_t* values)
{
    ValueTables tables;
    for (int k = 0; k < 8; ++k)
        tables.part[k] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k)));
    return tables;
}

// The characters of 32 symbols (eight groups) into `bytes`, 12 per half; false when a symbol lies
// above 0x7F, is the pad or is no symbol, which the plain code then takes.
CHIFFROLAN_AVX2 inline bool decodeBlock(const ValueTables& tables, __m256i symbols, __m256i& bytes)
{
    if (_mm256_movemask_epi8(symbols) != 0)
        return false;
    // Bits 4, 5 and 6 of the character pick one of the eight tables, as in lookUp().
    const __m256i bit4 = _mm256_slli_epi16(symbols, 3);
    const __m256i bit5 = _mm256_slli_epi16(symbols, 2);
    const __m256i bit6 = _mm256_slli_epi16(symbols, 1);
    __m256i rows[4];
    for (int k = 0; k < 4; ++k)
        rows[k] = blendBySign(_mm256_shuffle_epi8(tables.part[2 * k], symbols),
                              _mm256_shuffle_epi8(tables.part[2 * k + 1], symbols), bit4);
    const __m256i v =
        blendBySign(blendBySign(rows[0], rows[1], bit5), blendBySign(rows[2], rows[3], bit5), bit6);
    // Bit 6 of a value marks the pad and every character that is no symbol (ForeignValue).
    if (_mm256_movemask_epi8(_mm256_slli_epi16(v, 1)) != 0)
        return false;
    // a b c d as 6-bit values: (a << 6 | b) per 16 bits, then (ab << 12 | cd) per 32 bits,
    // whose three low bytes, high first, are the group's characters.
    const __m256i pairs = _mm256_maddubs_epi16(v, _mm256_set1_epi32(0x01400140));
    const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    bytes = _mm256_shuffle_epi8(words, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1,
                                                        -1, -1, -1, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14,
                                                        13, 12, -1, -1, -1, -1));
    return true;
}

// Eight groups by the vector code; false for a group it leaves among them.
template <class Char>
CHIFFROLAN_AVX2 inline bool decodeEight(const ValueTables& tables, const Char* in, Char* out)
{
    __m256i symbols;
    __m256i bytes;
    if (!eightGroupSymbols(in, symbols) || !decodeBlock(tables, symbols, bytes))
        return false;
    store16(_mm256_castsi256_si128(bytes), out);
    store16(_mm256_extracti128_si256(bytes, 1), out + 12);
    return true;
}

// Whole groups by tables made once, for as long as no group holds a pad, a character outside the
// alphabet or one the vector code does not take (above 0x7F), which go the plain way.
template <class Char>
CHIFFROLAN_AVX2 inline std::size_t decodeWithTables(const ValueTables& tables, const Char* in,
                                                    std::size_t groups, const std::uint8_t* values,
                                                    Char* out)
{
    std::size_t g = 0;
    if (groups >= 8 && groups <= 8 * FixedBlocks) {
        // As many blocks as encodeWithTables() takes, up to the first that the vector code
        // leaves; from there on block by block.
        const std::size_t last = groups - 8;
        for (std::size_t k = 0; k < 8 * FixedBlocks; k += 8) {
            g = k < last ? k : last;
            if (!decodeEight(tables, in + 4 * g, out + 3 * g))
                break;
            g = groups;
        }
        if (g == groups)
            return g;
    }
    while (g + 8 <= groups) {
        if (decodeEight(tables, in + 4 * g, out + 3 * g)) {
            g += 8;
            continue;
        }
        const std::size_t done = groups::decodeGroups(in + 4 * g, 8, values, out + 3 * g);
        g += done;
        if (done < 8)
            return g;
    }
    if (g == groups)
        return g;
    // The last groups by a block that ends with them, writing some characters a second time.
    if (groups >= 8 && decodeEight(tables, in + 4 * (groups - 8), out + 3 * (groups - 8)))
        return groups;
    // Four more groups, in the lower half.
    __m256i symbols;
    __m256i bytes;
    if (g + 4 <= groups && fourGroupSymbols(in + 4 * g, symbols) &&
        decodeBlock(tables, symbols, bytes)) {
        store16(_mm256_castsi256_si128(bytes), out + 3 * g);
        g += 4;
    }
    return g + groups::decodeGroups(in + 4 * g, groups - g, values, out + 3 * g);
}

template <class Char>
CHIFFROLAN_AVX2 std::size_t decodeGroupsAvx2(const Char* in, std::size_t groups,
                                             const std::uint8_t* values, Char* out)
{
    return decodeWithTables(valueTables(values), in, groups, values, out);
}

// The decoding kernel of decodeLine() with its tables made once, for the lines of one call: a
// line of up to `blocks` blocks of eight groups takes that many whatever its length, as in
// encodeLinesAvx2(), up to the first block with a group the vector code leaves.
struct VectorDecoding
{
    const ValueTables& tables;
    const std::uint8_t* values;
    std::size_t blocks;

    CHIFFROLAN_AVX2 std::size_t operator()(const std::uint8_t* in, std::size_t groups,
                                           std::uint8_t* out) const
    {
        if (groups >= 8 && groups <= 8 * blocks) {
            const std::size_t last = groups - 8;
            std::size_t k = 0;
            for (; k < 8 * blocks; k += 8) {
                const std::size_t at = std::min(k, last);
                if (!decodeEight(tables, in + 4 * at, out + 3 * at))
                    break;
            }
            if (k == 8 * blocks)
                return groups;
        }
        return decodeWithTables(tables, in, groups, values, out);
    }
};

// Lines decoded by the codec's rules, each followed by a line feed. Flattened, so that the line's
// plain code and the vector loops it calls become one function.
CHIFFROLAN_AVX2 __attribute__((flatten)) std::size_t
decodeLinesAvx2(const std::uint8_t* text, const LineSpan* lines, std::size_t count,
                const std::uint8_t* values, std::uint8_t* out)
{
    std::size_t longest = 0;
    for (const LineSpan* line = lines; line != lines + count; ++line)
        longest = std::max<std::size_t>(longest, line->end - line->begin);
    // decodeLine() hands its kernel all whole groups but the last.
    const std::size_t blocks = std::min((longest / 4 + 6) / 8, FixedBlocks);
    const ValueTables tables = valueTables(values);
    const VectorDecoding kernel{tables, values, blocks};
    std::uint8_t* const start = out;
    for (const LineSpan* line = lines; line != lines + count; ++line) {
        out += groups::decodeLine(kernel, text + line->begin, line->end - line->begin,
                                  groups::ByTable{values}, out);
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - start);
}

// For each 8-bit mask of the wide ones among eight characters: where each byte of their UTF-8
// comes from, as pshufb indices into their leads (bytes 0..7) and continuation bytes (8..15):
// every character's lead (the character itself when it is narrow), and its continuation byte
// when its bit is set.
constexpr std::array<std::array<std::uint8_t, 16>, 256> makeExpansionTable()
{
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned n = 0;
        for (unsigned k = 0; k < 8; ++k) {
            table[mask][n++] = static_cast<std::uint8_t>(k);
            if (mask & (1u << k))
                table[mask][n++] = static_cast<std::uint8_t>(8 + k);
        }
        for (; n < 16; ++n)
            table[mask][n] = 0x80;
    }
    return table;
}
alignas(64) constexpr auto Expansion = makeExpansionTable();

CHIFFROLAN_AVX2 inline __m128i expansionOf(unsigned mask)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(&Expansion[mask]));
}

CHIFFROLAN_AVX2 std::size_t latin1ToUtf8Avx2(const std::uint8_t* in, std::size_t size,
                                             std::uint8_t* out)
{
    std::uint8_t* const start = out;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const auto wide = static_cast<std::uint32_t>(_mm256_movemask_epi8(chars));
        if (wide == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
            out += 32;
            continue;
        }
        // Every character's lead (itself, below 0x80) and continuation byte; eight of each side
        // by side per 16 bytes: characters 0..7 and 16..23, then 8..15 and 24..31.
        const __m256i lead = blendBySign(
            chars,
            _mm256_or_si256(_mm256_set1_epi8(char(0xC0)),
                            _mm256_and_si256(_mm256_srli_epi16(chars, 6), _mm256_set1_epi8(0x03))),
            chars);
        const __m256i next = _mm256_or_si256(_mm256_set1_epi8(char(0x80)),
                                             _mm256_and_si256(chars, _mm256_set1_epi8(0x3F)));
        const __m256i even = _mm256_unpacklo_epi64(lead, next);
        const __m256i odd = _mm256_unpackhi_epi64(lead, next);
        const unsigned m0 = wide & 0xFF, m1 = (wide >> 8) & 0xFF, m2 = (wide >> 16) & 0xFF,
                       m3 = wide >> 24;
        const __m256i a = _mm256_shuffle_epi8(
            even,
            _mm256_inserti128_si256(_mm256_castsi128_si256(expansionOf(m0)), expansionOf(m2), 1));
        const __m256i b = _mm256_shuffle_epi8(
            odd,
            _mm256_inserti128_si256(_mm256_castsi128_si256(expansionOf(m1)), expansionOf(m3), 1));
        const unsigned n0 = 8 + _mm_popcnt_u32(m0), n1 = 8 + _mm_popcnt_u32(m1),
                       n2 = 8 + _mm_popcnt_u32(m2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n0), _mm256_castsi256_si128(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n0 + n1), _mm256_extracti128_si256(a, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n0 + n1 + n2),
                         _mm256_extracti128_si256(b, 1));
        out += 32 + _mm_popcnt_u32(wide);
    }
    out += StreamKernels::scalar().latin1ToUtf8(in + i, size - i, out);
    return static_cast<std::size_t>(out - start);
}

#undef CHIFFROLAN_AVX2

const StreamKernels Avx2{utf8ToLatin1Avx2,
                         encodeGroupsAvx2<std::uint8_t>,
                         decodeGroupsAvx2<std::uint8_t>,
                         latin1ToUtf8Avx2,
                         encodeLinesAvx2,
                         decodeLinesAvx2,
                         encodeGroupsAvx2<char16_t>,
                         decodeGroupsAvx2<char16_t>};

} // namespace

const StreamKernels* avx2StreamKernels()
{
    __builtin_cpu_init();
    // Every instruction set the functions' target names: popcnt came with the processors before
    // AVX2, but a virtual machine may hide it.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")
               ? &Avx2
               : nullptr;
}

} // namespace codec

#else

namespace codec {
const StreamKernels* avx2StreamKernels()
{
    return nullptr;
}
} // namespace codec

#endif
