#pragma once

#include <string_view>

namespace codec {

// Why a text cannot serve as the encryption alphabet.
enum class AlphabetProblem {
    None,
    WrongLength, // not 65 characters
    Repeated,    // a character stands twice
    OutOfRange,  // a character outside U+0021..U+00FF
};

struct AlphabetCheck
{
    AlphabetProblem problem = AlphabetProblem::None;
    char16_t character = 0; // the repeated or out-of-range character
};

// An alphabet is 65 distinct characters between U+0021 and U+00FF; the last one is the pad.
AlphabetCheck CheckAlphabet(std::u16string_view alphabet);

} // namespace codec
