#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text side of the two runs: a whole text turned into its encoded lines and back.
namespace codec {

// The lines of a text as the views hold them: split at CR LF, LF or CR. An empty text has no line,
// and a line break at the very end adds none.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Every line trimmed and encoded on its own; the first carries the password prefix in front of it.
// The encoded lines are joined with LF, and end with one where the last is empty, so that the
// result splits into as many lines as the text. An empty text gives an empty result.
std::u16string EncryptText(std::u16string_view plainText, std::u16string_view prefix,
                           std::u16string_view alphabet);

struct DecryptResult
{
    bool passwordMatches = false;
    // The decoded lines joined as EncryptText joins its lines; empty when the password does not
    // match.
    std::u16string text;
};

// Decodes the trimmed first line and checks that it begins with the password (never with an empty
// one); on success decodes every line, the first without the password's length of characters.
DecryptResult DecryptText(std::u16string_view encodedText, std::u16string_view password,
                          std::u16string_view alphabet);

// A character the encoded form cannot carry (above U+00FF), with its place.
struct UncarriableCharacter
{
    std::size_t line;   // 1-based
    std::size_t column; // 1-based, in UTF-16 code units
    char32_t character; // a surrogate pair counts as its character
};
std::optional<UncarriableCharacter> FindUncarriableCharacter(std::u16string_view text);

// The password prefix: at most the first ten characters of the password.
inline constexpr std::size_t PasswordPrefixLength = 10;
std::u16string_view PasswordPrefix(std::u16string_view password);

} // namespace codec
