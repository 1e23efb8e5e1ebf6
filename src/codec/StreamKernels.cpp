#include "codec/StreamKernels.h"

#include "codec/Groups.h"

#include <cstdlib>
#include <string_view>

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

const StreamKernels Scalar{utf8ToLatin1Scalar,
                           groups::encodeGroups<std::uint8_t, std::uint8_t, std::uint8_t>,
                           groups::decodeGroups<std::uint8_t, std::uint8_t>,
                           latin1ToUtf8Scalar,
                           groups::encodeGroups<char16_t, char16_t, char16_t>,
                           groups::decodeGroups<char16_t, char16_t>};

bool plainKernelsForced()
{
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
    static const StreamKernels* const chosen = !plainKernelsForced() && avx2() ? avx2() : &Scalar;
    return *chosen;
}

} // namespace codec
