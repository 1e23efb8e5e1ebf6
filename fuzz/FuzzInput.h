#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Helpers shared by the fuzz targets: reading the fuzzer's bytes as typed values, building a
// valid alphabet from them, and one scratch file per process for the file readers.
namespace fuzzing {

// Stops the run with a finding when a property of the code under test does not hold; libFuzzer
// keeps the input that broke it.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

// The fuzzer's bytes, taken from the front.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }
    std::u16string rest16()
    {
        std::u16string text;
        for (; m_at + 1 < m_size; m_at += 2)
            text.push_back(static_cast<char16_t>(m_data[m_at] | (m_data[m_at + 1] << 8)));
        m_at = m_size;
        return text;
    }
    std::string restBytes()
    {
        std::string bytes(reinterpret_cast<const char*>(m_data) + m_at,
                          m_at < m_size ? m_size - m_at : 0);
        m_at = m_size;
        return bytes;
    }
    std::u16string restLatin1()
    {
        std::u16string text;
        for (; m_at < m_size; ++m_at)
            text.push_back(static_cast<char16_t>(m_data[m_at]));
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Any valid alphabet: 65 distinct characters of U+0021..U+00FF in an order the input picks, by a
// shuffle of the 223 allowed characters driven by the next 65 bytes.
inline std::u16string alphabetFrom(Input& input)
{
    std::array<char16_t, 0xFF - 0x21 + 1> allowed{};
    for (std::size_t i = 0; i < allowed.size(); ++i)
        allowed[i] = static_cast<char16_t>(0x21 + i);
    for (std::size_t i = 0; i < 65; ++i) {
        const std::size_t pick = i + input.byte() % (allowed.size() - i);
        std::swap(allowed[i], allowed[pick]);
    }
    return std::u16string(allowed.begin(), allowed.begin() + 65);
}

// The one scratch file of this process in the temporary folder, removed when the process ends.
inline const QString& scratchPath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("chiffrolan-fuzz-%1").arg(::getpid()));
    static const bool registered = [] {
        std::atexit([] { QFile::remove(path); });
        return true;
    }();
    (void)registered;
    return path;
}

inline void writeScratch(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
            static_cast<qint64>(size));
}

} // namespace fuzzing
