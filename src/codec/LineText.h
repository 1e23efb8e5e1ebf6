#pragma once

#include <string_view>

namespace codec {

// A line without its leading and trailing characters up to U+0020: spaces, tabs and every other
// control character. No symbol of an alphabet is among them.
constexpr std::u16string_view TrimLine(std::u16string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && line[begin] <= u' ')
        ++begin;
    while (end > begin && line[end - 1] <= u' ')
        --end;
    return line.substr(begin, end - begin);
}

} // namespace codec
