#pragma once

#include "codec/StreamKernels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// The two runs over a text that arrives in pieces of UTF-8, with memory that does not grow with the
// text or the length of its lines. Each gives the same lines as EncryptText and DecryptText over
// the whole text, each line ended by a line feed.
namespace codec {

class BlankOverflow;

// Where a streaming run writes its UTF-8 output. May throw; the run lets the error through.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void write(const char* data, std::size_t size) = 0;
};

// What stops a text, and where: line and column count from 1, columns in characters. Lines end at
// CR LF, LF or CR, as the runs split them.
struct TextProblem
{
    enum class Kind {
        InvalidUtf8,  // no UTF-8 character starts here, or one ends too early
        NulCharacter, // U+0000: a binary file rather than a text
        Uncarriable,  // a character above U+00FF
    };
    Kind kind = Kind::InvalidUtf8;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    char32_t character = 0; // the uncarriable character
};

// The encryption run: every line trimmed and encoded, the first with the password prefix in front.
// The alphabet is a checked one (CheckAlphabet). A byte order mark at the very start is skipped.
// Blanks inside a line wait in memory, and past a bound in the overflow when one is given
// (HeldBlanks).
class StreamEncryptor
{
public:
    StreamEncryptor(std::u16string_view prefix, std::u16string_view alphabet, ByteSink& sink,
                    const StreamKernels& kernels = StreamKernels::best(),
                    BlankOverflow* overflow = nullptr);
    ~StreamEncryptor();
    StreamEncryptor(const StreamEncryptor&) = delete;
    StreamEncryptor& operator=(const StreamEncryptor&) = delete;

    // The next piece of the text; false once a problem has stopped the run.
    bool feed(const char* data, std::size_t size);
    // The end of the text: writes what is left; false when a problem stopped the run.
    bool finish();

    const std::optional<TextProblem>& problem() const;
    std::uint64_t lines() const; // lines met so far

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// The decryption run: the password check on the first line comes before any output; after it
// passes, every line is decoded, the first without the password's length of characters.
class StreamDecryptor
{
public:
    enum class Check { Pending, Passed, Failed };

    StreamDecryptor(std::u16string_view password, std::u16string_view alphabet, ByteSink& sink,
                    const StreamKernels& kernels = StreamKernels::best());
    ~StreamDecryptor();
    StreamDecryptor(const StreamDecryptor&) = delete;
    StreamDecryptor& operator=(const StreamDecryptor&) = delete;

    // The next piece of the encoded text; false once a problem or a failed check stopped the run.
    bool feed(const char* data, std::size_t size);
    // The end of the text; true when the check passed and no problem stopped the run.
    bool finish();

    Check check() const;
    const std::optional<TextProblem>& problem() const;
    std::uint64_t lines() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace codec
