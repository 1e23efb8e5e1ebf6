/*
 * Builds, on first use, two lookup tables between Windows-1252 bytes and UTF-16 units by having
 * iconv convert each of the 256 bytes alone, and converts whole strings through them. A byte that
 * iconv cannot open a converter for, or does not turn into exactly one UTF-16 unit, maps to the
 * unit of the same value. toCp1252 looks each unit up in the reverse map and writes '?' on a miss.
 * fromCp1252 indexes the forward array, one unit per byte.
 */
#include "storage/Cp1252.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>

namespace storage {
namespace {

struct Cp1252Tables
{
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, char> fromUnicode;

    Cp1252Tables()
    {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
        for (int byte = 0; byte < 256; ++byte) {
            char16_t unit = static_cast<char16_t>(byte);
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(byte);
                unsigned char out[4] = {};
                char* inPtr = &in;
                char* outPtr = reinterpret_cast<char*>(out);
                std::size_t inLeft = 1;
                std::size_t outLeft = sizeof out;
                // Resets the conversion state, so that no state left from the previous byte
                // changes this one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // outLeft == 2 means exactly two of the four bytes were written; for example, out
                // {0x34, 0x12} gives unit 0x1234.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                    outLeft == 2)
                    unit = static_cast<char16_t>(out[0] | (out[1] << 8));
            }
            toUnicode[static_cast<std::size_t>(byte)] = unit;
            // emplace keeps the first byte when two bytes yield the same unit.
            fromUnicode.emplace(unit, static_cast<char>(byte));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const Cp1252Tables& tables()
{
    // A function-local static is built once, and its initialization is thread-safe in C++11.
    static const Cp1252Tables instance;
    return instance;
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    const auto& map = tables().fromUnicode;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A surrogate pair is consumed whole; its high unit is never among the map's keys, so the
        // pair yields one '?'.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i; // one character outside the code page, one '?'
        const auto found = map.find(unit);
        bytes.append(found != map.end() ? found->second : '?');
    }
    return bytes;
}

QString fromCp1252(QByteArrayView bytes)
{
    const auto& map = tables().toUnicode;
    // Each byte gives exactly one unit, so every uninitialized slot is filled.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(map[static_cast<unsigned char>(byte)]);
    return text;
}

} // namespace storage
