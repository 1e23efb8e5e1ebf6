// DecodeString on any UTF-16 text with any valid alphabet: it must neither crash nor read or write
// out of bounds, its result is never longer than three characters per group of four and holds
// 8-bit values only, and whole groups of data symbols come back exactly when encoded again.
#include "FuzzInput.h"

#include "codec/Alphabets.h"
#include "codec/LineCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Input input(data, size);
    std::u16string alphabet;
    switch (input.byte() % 3) {
    case 0:
        alphabet = codec::EncryptionAlphabet;
        break;
    case 1:
        alphabet = codec::StartupAlphabet;
        break;
    default:
        alphabet = fuzzing::alphabetFrom(input);
    }
    const bool symbolsOnly = input.byte() % 2 == 1;
    std::u16string encoded = input.rest16();
    if (symbolsOnly) {
        // Text made of the alphabet's data symbols alone (no pad): four symbols carry 24 bits,
        // so decoding and encoding again must give every whole group back unchanged.
        for (char16_t& c : encoded)
            c = alphabet[c % codec::PadValue];
    }

    const std::u16string decoded = codec::DecodeString(encoded, alphabet);
    const std::size_t groups = encoded.size() < 2 ? 0 : (encoded.size() - 2) / 4 + 1;
    fuzzing::require(decoded.size() <= groups * 3);
    for (const char16_t c : decoded)
        fuzzing::require(c <= 0xFF);

    if (symbolsOnly) {
        const std::size_t whole = encoded.size() / 4 * 4;
        fuzzing::require(decoded.size() >= whole / 4 * 3);
        const std::u16string again =
            codec::EncodeString(std::u16string_view(decoded).substr(0, whole / 4 * 3), alphabet);
        fuzzing::require(again == std::u16string_view(encoded).substr(0, whole));
    }
    return 0;
}
