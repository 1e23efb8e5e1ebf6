#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace codec {

// The blanks (characters up to U+0020) that follow the last non-blank character of a line read so
// far: the line's end drops them, a later non-blank character makes them part of the line. They
// are kept as runs of one character; past a bound, the runs go to a temporary file as the bytes
// they stand for, so that memory stays flat even for a line that holds gigabytes of mixed blanks,
// and the file never grows beyond the blanks themselves.
class HeldBlanks
{
public:
    HeldBlanks() = default;
    ~HeldBlanks();
    HeldBlanks(const HeldBlanks&) = delete;
    HeldBlanks& operator=(const HeldBlanks&) = delete;

    bool empty() const { return m_runs.empty() && m_spilled == 0; }
    // Throws std::system_error when the temporary file cannot be written.
    void add(const std::uint8_t* blanks, std::size_t size);
    // Hands the blanks to `take`, in order and in pieces; keeps them. Throws std::system_error.
    void replay(const std::function<void(const std::uint8_t*, std::size_t)>& take);
    void clear();

    // Runs kept in memory before they go to the temporary file.
    static constexpr std::size_t MemoryRuns = 4096;

private:
    struct Run
    {
        std::uint64_t count;
        std::uint8_t character;
    };
    void spill();

    std::vector<Run> m_runs;
    std::FILE* m_file = nullptr;
    std::uint64_t m_spilled = 0; // bytes in the file
};

} // namespace codec
