#include "codec/PasswordRules.h"

namespace codec {

KeyVerdict JudgeTypedCharacter(char16_t c, int currentLength, int limit)
{
    const bool typed = IsTypedPasswordCharacter(c);
    // A discarded character counts as no backspace, so a full field reports the limit for it too.
    if (currentLength + 1 > limit && c != Backspace)
        return KeyVerdict::DiscardAtLimit;
    return typed ? KeyVerdict::Accept : KeyVerdict::Discard;
}

std::u16string GeneratePassword(int length, const std::function<int(int)>& uniform)
{
    std::u16string password;
    while (static_cast<int>(password.size()) < length) {
        const auto candidate = static_cast<char16_t>(u'0' + uniform(75));
        if (IsGeneratedPasswordCharacter(candidate))
            password += candidate;
    }
    return password;
}

} // namespace codec
