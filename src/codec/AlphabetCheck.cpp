/*
 * Checks each character for printability, then repetition, and the length last, so a bad character
 * is named even when the length is wrong.
 */
#include "codec/AlphabetCheck.h"

#include "codec/LineCodec.h"

#include <array>

namespace codec {

AlphabetCheck CheckAlphabet(std::u16string_view alphabet)
{
    std::array<std::size_t, 256> seenAt{};
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        const char16_t c = alphabet[i];
        if (!IsPrintableSymbol(c))
            return {AlphabetProblem::NotPrintable, c, i + 1, 0};
        // Being printable, c is at most U+00FF here; 0 means unseen, since positions count from 1.
        if (seenAt[c] != 0)
            return {AlphabetProblem::Repeated, c, i + 1, seenAt[c]};
        seenAt[c] = i + 1;
    }
    if (alphabet.size() != AlphabetLength)
        return {AlphabetProblem::WrongLength, 0, 0, 0};
    return {};
}

} // namespace codec
