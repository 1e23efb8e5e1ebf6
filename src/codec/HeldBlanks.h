#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace codec {

// Room outside memory for blanks that a line holds back beyond what memory keeps, given by the
// caller (the command uses a temporary file), so that the codec itself opens no file. Bytes are
// written at an offset and read back from one; each call moves all its bytes or throws, and the
// run lets the error through.
class BlankOverflow
{
public:
    virtual ~BlankOverflow() = default;
    virtual void write(std::uint64_t offset, const std::uint8_t* data, std::size_t size) = 0;
    virtual void read(std::uint64_t offset, std::uint8_t* data, std::size_t size) = 0;
};

// The blanks (characters up to U+0020) that follow the last non-blank character of a line read so
// far: the line's end drops them, a later non-blank character makes them part of the line. They
// are kept as runs of one character; past a bound, the runs go to the overflow as the bytes they
// stand for, so that memory stays flat even for a line that holds gigabytes of mixed blanks, and
// the overflow never grows beyond the blanks themselves. Without an overflow, every run stays in
// memory.
class HeldBlanks
{
public:
    explicit HeldBlanks(BlankOverflow* overflow) : m_overflow(overflow) {}

    bool empty() const { return m_runs.empty() && m_spilled == 0; }
    // Lets the overflow's errors through.
    void add(const std::uint8_t* blanks, std::size_t size);
    // Hands the blanks to `take`, in order and in pieces; keeps them. Lets the overflow's errors
    // through.
    void replay(const std::function<void(const std::uint8_t*, std::size_t)>& take);
    void clear();

    // Runs kept in memory before they go to the overflow.
    static constexpr std::size_t MemoryRuns = 4096;

private:
    struct Run
    {
        std::uint64_t count;
        std::uint8_t character;
    };
    void spill();

    BlankOverflow* m_overflow;
    std::vector<Run> m_runs;
    std::uint64_t m_spilled = 0; // bytes in the overflow
};

} // namespace codec
