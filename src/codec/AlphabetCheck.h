#pragma once

#include <cstddef>
#include <string_view>

namespace codec {

// Why a text cannot serve as the encryption alphabet.
enum class AlphabetProblem {
    None,
    WrongLength,  // not 65 characters
    Repeated,     // a character stands twice
    NotPrintable, // a character that prints nothing or nothing visible
};

struct AlphabetCheck
{
    AlphabetProblem problem = AlphabetProblem::None;
    char16_t character = 0;    // the repeated or unprintable character
    std::size_t position = 0;  // where it stands, from 1
    std::size_t firstSeen = 0; // for a repeated character, where it stood first
};

// The characters a symbol may be: printable ASCII without the space (U+0021..U+007E) and the
// printable part of Latin-1 (U+00A1..U+00FF) without the soft hyphen U+00AD, which most programs
// do not show. So every symbol is visible, survives trimming, and lies in Windows-1252.
constexpr bool IsPrintableSymbol(char16_t c)
{
    return (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

// An alphabet is 65 distinct printable symbols; the last one is the pad.
AlphabetCheck CheckAlphabet(std::u16string_view alphabet);

} // namespace codec
