#include "codec/StreamKernels.h"

namespace codec {
namespace {

std::size_t utf8ToLatin1Scalar(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                               std::size_t& written)
{
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        const std::uint8_t b = in[i];
        if (b != 0 && b < 0x80) {
            out[o++] = b;
            ++i;
        } else if ((b & 0xFE) == 0xC2 && i + 1 < size && (in[i + 1] & 0xC0) == 0x80) {
            out[o++] = static_cast<std::uint8_t>((b << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else {
            break;
        }
    }
    written = o;
    return i;
}

void encodeGroupsScalar(const std::uint8_t* in, std::size_t groups, const std::uint8_t* symbols,
                        std::uint8_t* out)
{
    for (std::size_t g = 0; g < groups; ++g, in += 3, out += 4) {
        const std::uint32_t group =
            (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | std::uint32_t(in[2]);
        out[0] = symbols[group >> 18];
        out[1] = symbols[(group >> 12) & 0x3F];
        out[2] = symbols[(group >> 6) & 0x3F];
        out[3] = symbols[group & 0x3F];
    }
}

std::size_t decodeGroupsScalar(const std::uint8_t* in, std::size_t groups,
                               const std::uint8_t* values, std::uint8_t* out)
{
    std::size_t g = 0;
    for (; g < groups; ++g, in += 4, out += 3) {
        const std::uint32_t a = values[in[0]];
        const std::uint32_t b = values[in[1]];
        const std::uint32_t c = values[in[2]];
        const std::uint32_t d = values[in[3]];
        if ((a | b | c | d) & 64)
            break;
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
    }
    return g;
}

std::size_t latin1ToUtf8Scalar(const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    std::uint8_t* const start = out;
    for (std::size_t i = 0; i < size; ++i) {
        // Without a branch per character: a text mixes both kinds at random.
        const std::uint8_t c = in[i];
        const unsigned wide = c >> 7;
        out[0] = wide ? static_cast<std::uint8_t>(0xC0 | (c >> 6)) : c;
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        out += 1 + wide;
    }
    return static_cast<std::size_t>(out - start);
}

const StreamKernels Scalar{utf8ToLatin1Scalar, encodeGroupsScalar, decodeGroupsScalar,
                           latin1ToUtf8Scalar};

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
    static const StreamKernels* const chosen = avx2() ? avx2() : &Scalar;
    return *chosen;
}

} // namespace codec
