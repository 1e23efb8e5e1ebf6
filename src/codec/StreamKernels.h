#pragma once

#include <cstddef>
#include <cstdint>

// The inner loops of the codec, in a plain form that every x86-64 and every other processor runs,
// and in a vector form for processors with AVX2. Both forms give the same result for the same
// input; best() picks the form once, and both the streaming runs of the command (over UTF-8) and
// the window's codec (over UTF-16) use what it picked. The encoding loops write exactly their
// symbols; the others may write up to KernelMargin (Groups.h) elements past their result, so their
// buffers have that much more room than said here.
namespace codec {

// One line of a text, by its place in the text: characters begin..end-1, already trimmed.
struct LineSpan
{
    std::uint32_t begin;
    std::uint32_t end;
};

struct StreamKernels
{
    struct Narrowed
    {
        std::size_t taken;   // bytes of UTF-8 read
        std::size_t written; // Latin-1 characters written
        std::size_t breaks;  // line feeds and carriage returns among them
    };

    // Converts UTF-8 to Latin-1 for as long as every character is U+0001..U+00FF and complete in
    // the input: bytes 0x01..0x7F, and C2 or C3 followed by a continuation byte. Stops before
    // anything else (a NUL, a byte that needs a closer look, a lead byte at the end of the input).
    // `out` has room for `size` characters; `breaks` gets the place in `out` of every line feed
    // and carriage return written, in order, and has room for `size` of them.
    Narrowed (*utf8ToLatin1)(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                             std::uint32_t* breaks);

    // Groups of three bytes into four symbols: value v becomes symbols[v] (64 entries).
    void (*encodeGroups)(const std::uint8_t* in, std::size_t groups, const std::uint8_t* symbols,
                         std::uint8_t* out);

    // Groups of four symbols into three bytes, for as long as no group holds a pad symbol or a
    // character outside the alphabet (`values` maps each character to its value: 64 for the pad,
    // ForeignValue for a character that is no symbol). Returns the groups done; `out` has room
    // for 3 * `groups` bytes.
    std::size_t (*decodeGroups)(const std::uint8_t* in, std::size_t groups,
                                const std::uint8_t* values, std::uint8_t* out);

    // Latin-1 to UTF-8; `out` has room for 2 * `size` bytes. Returns the bytes written.
    std::size_t (*latin1ToUtf8)(const std::uint8_t* in, std::size_t size, std::uint8_t* out);

    // Whole lines of Latin-1 text at once, each followed by a line feed: encoded with its short
    // last group padded (`symbols` holds all 65 as bytes), or decoded by the codec's rules
    // (`values` as for decodeGroups). Encoding writes encodedLength(n) + 1 bytes for a line of n
    // characters, decoding at most decodedLengthBound(n) + 1; both return the bytes written. Both
    // may read and write up to LineMargin (Groups.h) bytes past the text's last line and past
    // their result.
    std::size_t (*encodeLines)(const std::uint8_t* text, const LineSpan* lines, std::size_t count,
                               const std::uint8_t* symbols, std::uint8_t* out);
    std::size_t (*decodeLines)(const std::uint8_t* text, const LineSpan* lines, std::size_t count,
                               const std::uint8_t* values, std::uint8_t* out);

    // The two group loops over UTF-16 code units, for the window's codec. Encoding takes each
    // unit's low 8 bits and any 64 symbols; decoding also stops before a group with a unit above
    // U+00FF, which only the caller can look up.
    void (*encodeGroups16)(const char16_t* in, std::size_t groups, const char16_t* symbols,
                           char16_t* out);
    std::size_t (*decodeGroups16)(const char16_t* in, std::size_t groups,
                                  const std::uint8_t* values, char16_t* out);

    // The plain form, always there.
    static const StreamKernels& scalar();
    // The AVX2 form, or nothing when the processor lacks AVX2, BMI1, BMI2 or POPCNT (or this build
    // has no such form).
    static const StreamKernels* avx2();
    // The fastest form this processor runs, chosen once per process; the plain form when the
    // environment variable CHIFFROLAN_PLAIN_KERNELS is 1 (for the tests of both forms).
    static const StreamKernels& best();
};

} // namespace codec
