// Encoding and decoding any Latin-1 text with any valid alphabet gives the text back exactly; the
// encoded form has four symbols per three characters and uses the alphabet's symbols only.
#include "FuzzInput.h"

#include "codec/Alphabets.h"
#include "codec/LineCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const std::u16string alphabet = input.byte() % 2 == 0
                                        ? std::u16string(codec::EncryptionAlphabet)
                                        : fuzzing::alphabetFrom(input);
    const std::u16string text = input.restLatin1();

    const std::u16string encoded = codec::EncodeString(text, alphabet);
    fuzzing::require(encoded.size() == (text.size() + 2) / 3 * 4);
    for (const char16_t c : encoded)
        fuzzing::require(alphabet.find(c) != std::u16string::npos);
    fuzzing::require(codec::DecodeString(encoded, alphabet) == text);
    return 0;
}
