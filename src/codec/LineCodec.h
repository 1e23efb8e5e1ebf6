#pragma once

#include "codec/Groups.h"
#include "codec/StreamKernels.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The line codec: the Base64 bit layout (three 8-bit values become four 6-bit symbols) over a
// private 65-symbol alphabet whose last character is the pad symbol. It runs on the kernels that
// StreamKernels::best() picks, as the command's streaming runs do.
//
// Both functions accept any input and never fail. An alphabet is expected to hold 65 distinct
// characters; with another one the functions still return a result (a symbol value without an
// alphabet character is written as U+0000, characters past the 65th are not symbols).
namespace codec {

// Every UTF-16 code unit is cut to its low 8 bits. The result has ((n + 2) / 3) * 4 symbols.
std::u16string EncodeString(std::u16string_view text, std::u16string_view alphabet);

// Groups of four symbols, each decoded while its first position is not the last character;
// missing positions of a short last group read as pads, a character outside the alphabet reads
// as value 0, a pad in the third position ends the group after one character.
std::u16string DecodeString(std::u16string_view encoded, std::u16string_view alphabet);

// The same codec with its tables prepared once, for a run over many lines: each call appends
// exactly what EncodeString or DecodeString returns for the line.
class LineCodec
{
public:
    explicit LineCodec(std::u16string_view alphabet,
                       const StreamKernels& kernels = StreamKernels::best());

    void appendEncoded(std::u16string_view text, std::u16string& out) const;
    void appendDecoded(std::u16string_view encoded, std::u16string& out) const;

private:
    const StreamKernels& m_kernels;
    std::array<char16_t, AlphabetLength> m_symbols{}; // by value; U+0000 where it has none
    std::size_t m_symbolCount = 0;                    // the alphabet's, at most 65
    std::array<std::uint8_t, 256> m_values{};         // by character up to U+00FF
    bool m_hasWide = false;                           // a symbol lies above U+00FF
};

} // namespace codec
