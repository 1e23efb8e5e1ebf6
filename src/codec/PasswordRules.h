#pragma once

#include <functional>
#include <string>

// What the password field lets through, and the random passwords it offers.
namespace codec {

inline constexpr char16_t Backspace = 8;

// The characters the field takes from the keyboard: backspace, '0'..'Z' (digits, ":;<=>?@" and the
// capital letters) and 'a'..'z'.
constexpr bool IsTypedPasswordCharacter(char16_t c)
{
    return c == Backspace || (c >= 48 && c <= 90) || (c >= 97 && c <= 122);
}

enum class KeyVerdict {
    Accept,         // the character goes into the field
    Discard,        // silently dropped
    DiscardAtLimit, // dropped, and the user is told that only `limit` characters are possible
};

// The field holds `currentLength` characters (whatever is selected) and `limit` is the length
// spinner's value: a character that would make the field longer than the limit is refused, a
// backspace never is.
KeyVerdict JudgeTypedCharacter(char16_t c, int currentLength, int limit);

// The 61 characters of generated passwords: '0'..'8', 'A'..'Z', 'a'..'z'.
constexpr bool IsGeneratedPasswordCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A password of `length` characters, each uniform over the 61 generated characters.
// `uniform(n)` returns a uniform integer in 0..n-1; candidates are drawn from the 75 codes
// '0'..'z' and the ones outside the set are drawn again.
std::u16string GeneratePassword(int length, const std::function<int(int)>& uniform);

} // namespace codec
