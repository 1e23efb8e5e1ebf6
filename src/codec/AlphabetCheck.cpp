#include "codec/AlphabetCheck.h"

#include "codec/LineCodec.h"

#include <array>

namespace codec {

AlphabetCheck CheckAlphabet(std::u16string_view alphabet)
{
    std::array<bool, 256> seen{};
    for (const char16_t c : alphabet) {
        if (c < 0x21 || c > 0xFF)
            return {AlphabetProblem::OutOfRange, c};
        if (seen[c])
            return {AlphabetProblem::Repeated, c};
        seen[c] = true;
    }
    if (alphabet.size() != AlphabetLength)
        return {AlphabetProblem::WrongLength, 0};
    return {};
}

} // namespace codec
