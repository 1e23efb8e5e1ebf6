// The AVX2 form of the codec's kernels against the plain form: each inner loop on any bytes, the
// window's codec on any UTF-16 text, and both streaming runs on any text cut into any pieces, must
// give the same result, the same problem at the same place and the same password check. On a
// processor without AVX2 there is nothing to compare.
#include "StreamFuzzing.h"

#include "codec/Alphabets.h"
#include "codec/Groups.h"
#include "codec/LineCodec.h"

#include <array>

namespace {

void compareKernels(const codec::StreamKernels& a, const codec::StreamKernels& b,
                    const std::string& bytes, std::u16string_view alphabet)
{
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    std::vector<std::uint8_t> outA(2 * size + 64), outB(2 * size + 64);

    std::vector<std::uint32_t> breaksA(size + 1), breaksB(size + 1);
    const auto narrowedA = a.utf8ToLatin1(in, size, outA.data(), breaksA.data());
    const auto narrowedB = b.utf8ToLatin1(in, size, outB.data(), breaksB.data());
    fuzzing::require(narrowedA.taken == narrowedB.taken && narrowedA.written == narrowedB.written &&
                     narrowedA.breaks == narrowedB.breaks);
    fuzzing::require(std::equal(outA.begin(), outA.begin() + narrowedA.written, outB.begin()));
    fuzzing::require(
        std::equal(breaksA.begin(), breaksA.begin() + narrowedA.breaks, breaksB.begin()));

    const std::size_t utf8A = a.latin1ToUtf8(in, size, outA.data());
    fuzzing::require(utf8A == b.latin1ToUtf8(in, size, outB.data()) &&
                     std::equal(outA.begin(), outA.begin() + utf8A, outB.begin()));

    std::array<std::uint8_t, 65> symbols{};
    std::array<std::uint8_t, 256> values{};
    for (std::size_t i = 0; i < 65; ++i)
        symbols[i] = static_cast<std::uint8_t>(alphabet[i]);
    codec::groups::fillValueTable(alphabet, values.data());
    a.encodeGroups(in, size / 3, symbols.data(), outA.data());
    b.encodeGroups(in, size / 3, symbols.data(), outB.data());
    fuzzing::require(std::equal(outA.begin(), outA.begin() + size / 3 * 4, outB.begin()));

    const std::size_t groups = a.decodeGroups(in, size / 4, values.data(), outA.data());
    fuzzing::require(groups == b.decodeGroups(in, size / 4, values.data(), outB.data()) &&
                     std::equal(outA.begin(), outA.begin() + 3 * groups, outB.begin()));

    // The bytes as lines, as the runs hand them over: the lines cut where the bytes hold a line
    // feed, the text with the room after its last line that the line kernels may read.
    std::vector<std::uint8_t> text(in, in + size);
    text.resize(size + codec::LineMargin);
    std::vector<codec::LineSpan> lines;
    for (std::size_t at = 0, i = 0; i < size; ++i) {
        if (in[i] == '\n') {
            lines.push_back({std::uint32_t(at), std::uint32_t(i)});
            at = i + 1;
        }
    }
    std::vector<std::uint8_t> linesA(2 * size + 5 * lines.size() + codec::LineMargin),
        linesB(linesA.size());
    const std::size_t encodedA =
        a.encodeLines(text.data(), lines.data(), lines.size(), symbols.data(), linesA.data());
    fuzzing::require(encodedA == b.encodeLines(text.data(), lines.data(), lines.size(),
                                               symbols.data(), linesB.data()) &&
                     std::equal(linesA.begin(), linesA.begin() + encodedA, linesB.begin()));
    const std::size_t decodedA =
        a.decodeLines(text.data(), lines.data(), lines.size(), values.data(), linesA.data());
    fuzzing::require(decodedA == b.decodeLines(text.data(), lines.data(), lines.size(),
                                               values.data(), linesB.data()) &&
                     std::equal(linesA.begin(), linesA.begin() + decodedA, linesB.begin()));
}

// The window's codec on each form, over the bytes read as UTF-16 (any code unit) and as Latin-1
// text made of the alphabet's symbols (so that the vector loops take most of it).
void compareLineCodecs(const codec::StreamKernels& a, const codec::StreamKernels& b,
                       const std::string& bytes, std::u16string_view alphabet)
{
    const codec::LineCodec codecA(alphabet, a);
    const codec::LineCodec codecB(alphabet, b);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    std::u16string symbols;
    for (const char c : bytes)
        symbols += alphabet[std::uint8_t(c) % alphabet.size()];
    for (const std::u16string& text : {units, symbols}) {
        std::u16string resultA, resultB;
        codecA.appendEncoded(text, resultA);
        codecB.appendEncoded(text, resultB);
        fuzzing::require(resultA == resultB);
        codecA.appendDecoded(text, resultA);
        codecB.appendDecoded(text, resultB);
        fuzzing::require(resultA == resultB);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const codec::StreamKernels* vector = codec::StreamKernels::avx2();
    if (!vector)
        return 0;
    const codec::StreamKernels& plain = codec::StreamKernels::scalar();

    fuzzing::Input input(data, size);
    const std::u16string alphabet = input.byte() % 2 == 0
                                        ? std::u16string(codec::EncryptionAlphabet)
                                        : fuzzing::alphabetFrom(input);
    std::u16string password;
    for (std::size_t n = input.byte() % 12; n > 0; --n)
        password += static_cast<char16_t>(input.byte());
    const auto sizesA = fuzzing::pieceSizes(input, input.byte() % 8);
    const auto sizesB = fuzzing::pieceSizes(input, input.byte() % 8);
    const std::string text = input.restBytes();

    compareKernels(plain, *vector, text, alphabet);
    compareLineCodecs(plain, *vector, text, alphabet);

    // The runs, each form with its own cuts.
    const auto prefix = std::u16string_view(password).substr(0, 10);
    const fuzzing::Outcome encrypted = fuzzing::encrypt(prefix, alphabet, text, sizesA, plain);
    fuzzing::require(encrypted == fuzzing::encrypt(prefix, alphabet, text, sizesB, *vector));
    fuzzing::require(fuzzing::decrypt(password, alphabet, text, sizesA, plain) ==
                     fuzzing::decrypt(password, alphabet, text, sizesB, *vector));
    if (encrypted.finished)
        fuzzing::require(fuzzing::decrypt(prefix, alphabet, encrypted.output, sizesB, plain) ==
                         fuzzing::decrypt(prefix, alphabet, encrypted.output, sizesA, *vector));
    return 0;
}
