// The AVX2 form of the streaming codec's inner loops. The functions carry their own target, so
// the rest of the program keeps the baseline instruction set; StreamKernels::avx2() hands them out
// only on a processor that has AVX2.
#include "codec/StreamKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <array>
#include <cstring>
#include <immintrin.h>

namespace codec {
namespace {

#define CHIFFROLAN_AVX2 __attribute__((target("avx2,bmi2,popcnt")))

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

CHIFFROLAN_AVX2 inline std::uint8_t* compact8(__m128i half, unsigned mask, const auto& table,
                                              std::uint8_t* out)
{
    const __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&table[mask]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(half, index));
    return out + _mm_popcnt_u32(mask);
}

// Writes the bytes of `v` whose bit in `keep` is set, in order, to `out`; may write up to 8
// bytes past the kept ones. Returns how many it kept.
CHIFFROLAN_AVX2 inline std::size_t compact32(__m256i v, std::uint32_t keep, std::uint8_t* out)
{
    std::uint8_t* const start = out;
    const __m128i low = _mm256_castsi256_si128(v);
    const __m128i high = _mm256_extracti128_si256(v, 1);
    out = compact8(low, keep & 0xFF, LowCompaction, out);
    out = compact8(low, (keep >> 8) & 0xFF, HighCompaction, out);
    out = compact8(high, (keep >> 16) & 0xFF, LowCompaction, out);
    out = compact8(high, keep >> 24, HighCompaction, out);
    return static_cast<std::size_t>(out - start);
}

CHIFFROLAN_AVX2 std::size_t utf8ToLatin1Avx2(const std::uint8_t* in, std::size_t size,
                                             std::uint8_t* out, std::size_t& written)
{
    std::size_t i = 0;
    std::size_t o = 0;
    const __m256i zero = _mm256_setzero_si256();
    while (i + 32 <= size) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const std::uint32_t high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
        const std::uint32_t nul =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, zero)));
        if (nul != 0)
            break;
        if (high == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), v);
            i += 32;
            o += 32;
            continue;
        }
        // Continuation bytes 0x80..0xBF are the signed bytes below -64; leads are C2 and C3.
        const std::uint32_t cont = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v)));
        const std::uint32_t lead =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
                _mm256_and_si256(v, _mm256_set1_epi8(char(0xFE))), _mm256_set1_epi8(char(0xC2)))));
        // A lead in the last place waits for the next block, whose first byte continues it.
        // Without a branch: in mixed text that happens to every fourth block or so.
        const std::uint32_t leadLast = lead >> 31;
        const std::uint32_t taken = 0xFFFFFFFFu >> leadLast;
        const std::uint32_t leadHere = lead & taken;
        if ((high & taken) != (cont | leadHere) || cont != (leadHere << 1))
            break;
        // Each continuation byte becomes the character: itself after C2, itself + 0x40 after C3.
        const __m256i below = _mm256_permute2x128_si256(v, v, 0x08);
        const __m256i previous = _mm256_alignr_epi8(v, below, 15);
        const __m256i afterC3 = _mm256_cmpeq_epi8(previous, _mm256_set1_epi8(char(0xC3)));
        const __m256i chars = _mm256_add_epi8(v, _mm256_and_si256(afterC3, _mm256_set1_epi8(0x40)));
        o += compact32(chars, taken & ~leadHere, out + o);
        i += 32 - leadLast;
    }
    std::size_t rest = 0;
    i += StreamKernels::scalar().utf8ToLatin1(in + i, size - i, out + o, rest);
    written = o + rest;
    return i;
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
    const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables.part[0], values),
                                           _mm256_shuffle_epi8(tables.part[1], values), bit4);
    const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables.part[2], values),
                                            _mm256_shuffle_epi8(tables.part[3], values), bit4);
    return _mm256_blendv_epi8(low, high, bit5);
}

// Bytes b0 b1 b2 of each group as b1 b0 b2 b1, so that each 16-bit half holds the bits of two
// symbols, which the multiplications move into place.
#define Reorder                                                                                    \
    _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5, 4, 7, \
                     6, 8, 7, 10, 9, 11, 10)

CHIFFROLAN_AVX2 inline __m256i sixBitValues(__m256i reordered)
{
    const __m256i ac = _mm256_mulhi_epu16(
        _mm256_and_si256(reordered, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
    const __m256i bd = _mm256_mullo_epi16(
        _mm256_and_si256(reordered, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
    return _mm256_or_si256(ac, bd);
}

CHIFFROLAN_AVX2 void encodeGroupsAvx2(const std::uint8_t* in, std::size_t groups,
                                      const std::uint8_t* symbols, std::uint8_t* out)
{
    SymbolTables tables;
    for (int k = 0; k < 4; ++k)
        tables.part[k] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(symbols + 16 * k)));
    // Each half takes 12 bytes; the upper half is read from 4 bytes earlier and moved down, so
    // that nothing past the last group is read.
    std::size_t g = 0;
    for (; g + 8 <= groups; g += 8, in += 24, out += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i high =
            _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)), 4);
        __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        const __m256i values = sixBitValues(_mm256_shuffle_epi8(v, Reorder));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), lookUp(tables, values));
    }
    // Four more groups, read as 8 + 4 bytes.
    if (g + 4 <= groups) {
        std::uint32_t last;
        std::memcpy(&last, in + 8, 4);
        const __m128i v = _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)),
                                           static_cast<int>(last), 2);
        const __m256i both = _mm256_zextsi128_si256(v);
        const __m256i shuffled = _mm256_shuffle_epi8(both, Reorder);
        const __m256i values = sixBitValues(shuffled);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm256_castsi256_si128(lookUp(tables, values)));
        g += 4;
        in += 12;
        out += 16;
    }
    for (; g < groups; ++g, in += 3, out += 4) {
        const std::uint32_t group =
            (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | std::uint32_t(in[2]);
        out[0] = symbols[group >> 18];
        out[1] = symbols[(group >> 12) & 0x3F];
        out[2] = symbols[(group >> 6) & 0x3F];
        out[3] = symbols[group & 0x3F];
    }
}

// The characters of 32 symbols (eight groups) into `bytes`, 12 per half; false when a symbol lies
// above 0x7F or is the pad, which the plain loop then takes.
CHIFFROLAN_AVX2 inline bool decodeBlock(const __m256i (&tables)[8], __m256i symbols, __m256i& bytes)
{
    if (_mm256_movemask_epi8(symbols) != 0)
        return false;
    // Bits 4, 5 and 6 of the character pick one of the eight tables, as in lookUp().
    const __m256i bit4 = _mm256_slli_epi16(symbols, 3);
    const __m256i bit5 = _mm256_slli_epi16(symbols, 2);
    const __m256i bit6 = _mm256_slli_epi16(symbols, 1);
    __m256i rows[4];
    for (int k = 0; k < 4; ++k)
        rows[k] = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables[2 * k], symbols),
                                     _mm256_shuffle_epi8(tables[2 * k + 1], symbols), bit4);
    const __m256i v = _mm256_blendv_epi8(_mm256_blendv_epi8(rows[0], rows[1], bit5),
                                         _mm256_blendv_epi8(rows[2], rows[3], bit5), bit6);
    if (_mm256_movemask_epi8(_mm256_slli_epi16(v, 1)) != 0) // a value of 64: a pad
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

CHIFFROLAN_AVX2 std::size_t decodeGroupsAvx2(const std::uint8_t* in, std::size_t groups,
                                             const std::uint8_t* values, std::uint8_t* out)
{
    // The values of the characters up to 0x7F, in eight tables of 16.
    __m256i tables[8];
    for (int k = 0; k < 8; ++k)
        tables[k] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k)));
    std::size_t g = 0;
    __m256i bytes;
    for (; g + 8 <= groups; g += 8, in += 32, out += 24) {
        if (!decodeBlock(tables, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), bytes))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
    }
    // Four more groups in the lower half; the upper half reads as character 0, and is dropped.
    if (g + 4 <= groups && g + 8 > groups &&
        decodeBlock(tables,
                    _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
                    bytes)) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
        g += 4;
        in += 16;
        out += 12;
    }
    return g + StreamKernels::scalar().decodeGroups(in, groups - g, values, out);
}

CHIFFROLAN_AVX2 std::size_t latin1ToUtf8Avx2(const std::uint8_t* in, std::size_t size,
                                             std::uint8_t* out)
{
    std::uint8_t* const start = out;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const unsigned wide = static_cast<unsigned>(_mm_movemask_epi8(chars));
        if (wide == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
            out += 16;
            continue;
        }
        // Every character as two bytes: its lead (or itself, below 0x80) and its continuation;
        // then the continuations of the narrow ones are dropped.
        const __m128i isWide = _mm_cmplt_epi8(chars, _mm_setzero_si128());
        const __m128i lead = _mm_blendv_epi8(
            chars,
            _mm_or_si128(_mm_set1_epi8(char(0xC0)),
                         _mm_and_si128(_mm_srli_epi16(chars, 6), _mm_set1_epi8(0x03))),
            isWide);
        const __m128i next =
            _mm_or_si128(_mm_set1_epi8(char(0x80)), _mm_and_si128(chars, _mm_set1_epi8(0x3F)));
        const __m256i pairs =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi8(lead, next)),
                                    _mm_unpackhi_epi8(lead, next), 1);
        // Bit 2k is the lead of character k, always kept; bit 2k + 1 its continuation.
        const std::uint32_t keep =
            0x55555555u | static_cast<std::uint32_t>(_pdep_u32(wide, 0xAAAAAAAAu));
        out += compact32(pairs, keep, out);
    }
    for (; i < size; ++i) {
        const std::uint8_t c = in[i];
        const unsigned wide = c >> 7;
        out[0] = wide ? static_cast<std::uint8_t>(0xC0 | (c >> 6)) : c;
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        out += 1 + wide;
    }
    return static_cast<std::size_t>(out - start);
}

#undef Reorder
#undef CHIFFROLAN_AVX2

const StreamKernels Avx2{utf8ToLatin1Avx2, encodeGroupsAvx2, decodeGroupsAvx2, latin1ToUtf8Avx2};

} // namespace

const StreamKernels* avx2StreamKernels()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") ? &Avx2 : nullptr;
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
