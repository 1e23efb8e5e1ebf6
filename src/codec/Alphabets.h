#pragma once

#include <string_view>

namespace codec {

// The built-in encryption alphabet: 64 data symbols and the pad '~', all printable ASCII, so that
// encoded text survives mail, chat and every 8-bit code page.
inline constexpr std::u16string_view EncryptionAlphabet =
    u"Uz59LqG7kZA1IeNcRmnQEMaPplwB3K40TJvroDV2y6iF8sbCXxdHSWtOjhufYg-_~";

// The alphabet of the two texts stored in encoded form in the program (status line and title).
inline constexpr std::u16string_view StartupAlphabet =
    u"\u00CE\u00DB\u00D9\u00F9d\u00F02\u00CAt\u00FE0\u00D4\u00D8KMY\u00C2z\u00C7\u00EC\u00DEk"
    u"\u00FA\u00E8\u00E6QL\u00D2N\u00D07\u00C0\u00F4\u00EB\u00C8\u00FB\u00FDEx\u00C3O\u00CB"
    u"\u00C6uy\u00E043U\u00CFvnjFeVX\u00D5\u00E9\u00C1q5b\u00C9\u00A7";

} // namespace codec
