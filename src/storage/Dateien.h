#pragma once

#include "storage/ShortString.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace storage {

// The settings record: one fixed image of 1960 bytes, in memory and in the file alike. Integers and
// doubles are little-endian and naturally aligned, which leaves one gap byte at 1251. The program
// sets only `code`, `key` and `anz`; every other byte is carried from a load into the next save.
struct dateien
{
    ShortString<60> str1;
    ShortString<60> str2;
    ShortString<60> str3;
    ShortString<10> datum;
    ShortString<10> zeit;
    ShortString<10> code; // the password prefix; never written to disk
    ShortString<10> str6;
    ShortString<255> notizen;
    ShortString<255> key; // the alphabet
    ShortString<255> str8;
    ShortString<255> str9;
    std::uint8_t gap;
    std::int32_t anz; // the password length chosen at the last encryption
    std::int32_t int2;
    std::int32_t int3;
    std::int32_t int4;
    std::int32_t int5;
    double doub1;
    double doub2;
    double doub3;
    double doub4;
    double doub5;
    ShortString<80> name;
    ShortString<80> login;
    ShortString<80> login2;
    ShortString<80> passwort;
    ShortString<80> str10;
    ShortString<80> str11;
    ShortString<80> str12;
    ShortString<80> pcheck;
};

inline constexpr std::size_t RecordSize = 1960;
using RecordImage = std::array<std::byte, RecordSize>;

static_assert(sizeof(dateien) == RecordSize);
static_assert(std::is_trivially_copyable_v<dateien> && std::is_standard_layout_v<dateien>);
static_assert(std::endian::native == std::endian::little,
              "the record image is the little-endian memory image");
static_assert(offsetof(dateien, code) == 205 && offsetof(dateien, key) == 483);
static_assert(offsetof(dateien, gap) == 1251 && offsetof(dateien, anz) == 1252);
static_assert(offsetof(dateien, doub1) == 1272 && offsetof(dateien, pcheck) == 1879);

// An all-zero record, as at process start.
inline dateien zeroRecord()
{
    dateien record;
    std::memset(&record, 0, sizeof record);
    return record;
}

inline RecordImage imageOf(const dateien& record)
{
    RecordImage image;
    std::memcpy(image.data(), &record, RecordSize);
    return image;
}

} // namespace storage
