#pragma once

#include "storage/Cp1252.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstring>

namespace storage {

// A length-prefixed 8-bit string of at most N characters in Windows-1252: one length byte, then
// N character bytes of which only the first `length` count. The bytes behind the length keep
// whatever an earlier, longer value or a load left there, so a record passes through unchanged.
template <std::size_t N> struct ShortString
{
    static_assert(N >= 1 && N <= 255);
    static constexpr std::size_t capacity = N;

    std::uint8_t length;
    std::array<char, N> chars;

    QString text() const
    {
        const std::size_t used = length < N ? length : N;
        return fromCp1252(QByteArrayView(chars.data(), static_cast<qsizetype>(used)));
    }

    // Converts to Windows-1252 and keeps at most N characters; the bytes behind stay as they are.
    void assign(QStringView value)
    {
        const QByteArray bytes = toCp1252(value);
        const std::size_t used =
            static_cast<std::size_t>(bytes.size()) < N ? static_cast<std::size_t>(bytes.size()) : N;
        std::memcpy(chars.data(), bytes.constData(), used);
        length = static_cast<std::uint8_t>(used);
    }

    void clear()
    {
        length = 0;
        chars.fill(0);
    }
};

} // namespace storage
