/*
 * Holds the plain kernels, loops that handle one byte or one group at a time, built on the
 * Groups.h templates, and picks between them and the AVX2 set. best() makes its choice once, in a
 * function-local static. It uses the AVX2 set when avx2() returns one and the environment variable
 * does not force the plain form, and Scalar otherwise.
 */
#include "codec/StreamKernels.h"

#include "codec/Groups.h"

#include <cstdlib>
#include <string_view>

namespace codec {
namespace {

StreamKernels::Narrowed utf8ToLatin1Scalar(const std::uint8_t* in, std::size_t size,
                                           std::uint8_t* out, std::uint32_t* breaks)
{
    std::size_t i = 0;
    std::size_t o = 0;
    std::size_t found = 0;
    while (i < size) {
        const std::uint8_t b = in[i];
        // A NUL is left out here, so it ends the run.
        if (b != 0 && b < 0x80) {
            // Records the break's place in `out` before it is written there.
            if (b == '\n' || b == '\r')
                breaks[found++] = static_cast<std::uint32_t>(o);
            out[o++] = b;
            ++i;
        } else if ((b & 0xFE) == 0xC2 && i + 1 < size && (in[i + 1] & 0xC0) == 0x80) {
            // The shift keeps the lead's low two bits as bits 6 and 7: C3 A9 gives 0xC0 | 0x29 =
            // 0xE9.
            out[o++] = static_cast<std::uint8_t>((b << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else {
            break;
        }
    }
    return {i, o, found};
}

std::size_t latin1ToUtf8Scalar(const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    std::uint8_t* const start = out;
    for (std::size_t i = 0; i < size; ++i) {
        // Without a branch per character: a text mixes both kinds at random.
        const std::uint8_t c = in[i];
        const unsigned wide = c >> 7;
        // Both bytes are always written, but `out` moves on by one for ASCII. The spare byte is
        // then overwritten by the next character or left past the result, inside the 2 * size
        // room. For example, 0x41 stays 0x41, and 0xE9 becomes C3 A9.
        out[0] = wide ? static_cast<std::uint8_t>(0xC0 | (c >> 6)) : c;
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        out += 1 + wide;
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t encodeLinesScalar(const std::uint8_t* text, const LineSpan* lines, std::size_t count,
                              const std::uint8_t* symbols, std::uint8_t* out)
{
    std::uint8_t* const start = out;
    for (const LineSpan* line = lines; line != lines + count; ++line) {
        // encodeLine returns the new end pointer, while decodeLine below returns a count, hence =
        // here and += there.
        out = groups::encodeLine(groups::encodeGroups<std::uint8_t, std::uint8_t, std::uint8_t>,
                                 text + line->begin, line->end - line->begin, symbols, out);
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t decodeLinesScalar(const std::uint8_t* text, const LineSpan* lines, std::size_t count,
                              const std::uint8_t* values, std::uint8_t* out)
{
    const auto kernel = [values](const std::uint8_t* in, std::size_t groups, std::uint8_t* to) {
        return groups::decodeGroups(in, groups, values, to);
    };
    std::uint8_t* const start = out;
    for (const LineSpan* line = lines; line != lines + count; ++line) {
        out += groups::decodeLine(kernel, text + line->begin, line->end - line->begin,
                                  groups::ByTable{values}, out);
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - start);
}

// The functions are listed in the same order as the struct's fields, which this initialization
// depends on.
const StreamKernels Scalar{utf8ToLatin1Scalar,
                           groups::encodeGroups<std::uint8_t, std::uint8_t, std::uint8_t>,
                           groups::decodeGroups<std::uint8_t, std::uint8_t>,
                           latin1ToUtf8Scalar,
                           encodeLinesScalar,
                           decodeLinesScalar,
                           groups::encodeGroups<char16_t, char16_t, char16_t>,
                           groups::decodeGroups<char16_t, char16_t>};

bool plainKernelsForced()
{
    // Only the exact value "1" forces the plain form, and "0", "true" or an empty value do not.
    const char* forced = std::getenv("CHIFFROLAN_PLAIN_KERNELS");
    return forced && std::string_view(forced) == "1";
}

} // namespace

const StreamKernels* avx2StreamKernels(); // StreamKernelsAvx2.cpp

const StreamKernels& StreamKernels::scalar()
{
    return Scalar;
}

const StreamKernels* StreamKernels::avx2()
{
    return avx2StreamKernels();
}

const StreamKernels& StreamKernels::best()
{
    // Decided on the first call only, so changing the variable later has no effect.
    static const StreamKernels* const chosen = !plainKernelsForced() && avx2() ? avx2() : &Scalar;
    return *chosen;
}

} // namespace codec
