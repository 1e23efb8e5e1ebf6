#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Reading the numbers of a compiled help file's structure out of its bytes, never past their end.
namespace helpfile::chm {

using Bytes = std::span<const std::uint8_t>;

// The little-endian number of type T at `offset`; nothing where the bytes end before it ends.
template <typename T> std::optional<T> numberAt(Bytes bytes, std::uint64_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = sizeof(T); i > 0; --i)
        value = (value << 8) | bytes[offset + i - 1];
    return static_cast<T>(value);
}

// The `length` bytes at `offset`; nothing where they do not all lie inside.
inline std::optional<Bytes> bytesAt(Bytes bytes, std::uint64_t offset, std::uint64_t length)
{
    if (offset > bytes.size() || length > bytes.size() - offset)
        return std::nullopt;
    return bytes.subspan(offset, length);
}

// Reads the entries of a directory page in order, up to a limit inside the page.
class Cursor
{
public:
    Cursor(Bytes bytes, std::size_t from) : m_bytes(bytes), m_at(from) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }

    // A variable-length number: seven bits a byte, most significant first, the top bit set on
    // every byte but the last. Nothing when it runs past the end or needs more than 63 bits.
    std::optional<std::uint64_t> variableNumber()
    {
        std::uint64_t value = 0;
        for (int length = 1; length <= 9 && m_at < m_bytes.size(); ++length) {
            const std::uint8_t byte = m_bytes[m_at++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    }

    std::optional<Bytes> take(std::uint64_t length)
    {
        const auto taken = bytesAt(m_bytes, m_at, length);
        if (taken)
            m_at += taken->size();
        return taken;
    }

private:
    Bytes m_bytes;
    std::size_t m_at;
};

} // namespace helpfile::chm
