/*
 * Keeps the blanks at the end of a line as runs of one repeated character, and later hands them
 * back in the order they were added. add extends the last run or starts a new one, and once
 * MemoryRuns runs are held and an overflow exists, spill writes them out as plain bytes at
 * m_spilled and empties the list. replay first reads back the spilled bytes from offset 0, then
 * expands the runs still in memory, so the order matches the order of adding. clear only resets
 * the count, so the next spill writes over the old bytes.
 */
#include "codec/HeldBlanks.h"

#include <algorithm>
#include <array>

namespace codec {
namespace {

constexpr std::size_t BlockSize = 64 * 1024;

// Hands `count` copies of `c` to `take`, a block at a time.
void expand(std::uint8_t c, std::uint64_t count,
            const std::function<void(const std::uint8_t*, std::size_t)>& take)
{
    // One buffer of 4096 equal bytes serves every piece, so a run of 10000 goes to `take` as 4096,
    // 4096 and 1808.
    std::array<std::uint8_t, 4096> same;
    same.fill(c);
    while (count > 0) {
        const std::size_t step = count < same.size() ? std::size_t(count) : same.size();
        take(same.data(), step);
        count -= step;
    }
}

} // namespace

void HeldBlanks::add(const std::uint8_t* blanks, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Equal neighbours share a run: "  \t" becomes {2, ' '} and {1, '\t'}.
        if (!m_runs.empty() && m_runs.back().character == blanks[i]) {
            ++m_runs.back().count;
            continue;
        }
        // Without an overflow this never fires and the run list grows without limit.
        if (m_runs.size() == MemoryRuns && m_overflow)
            spill();
        m_runs.push_back({1, blanks[i]});
    }
}

void HeldBlanks::spill()
{
    // Each spill writes where the held blanks end; anything beyond is left from an earlier line.
    // The runs as bytes, gathered into large writes.
    std::vector<std::uint8_t> block(BlockSize);
    std::size_t used = 0;
    const auto write = [&] {
        m_overflow->write(m_spilled, block.data(), used);
        m_spilled += used;
        used = 0;
    };
    for (const Run& run : m_runs) {
        for (std::uint64_t left = run.count; left > 0;) {
            // The block is written only when full, so every write but the last moves BlockSize
            // bytes.
            if (used == block.size())
                write();
            const std::size_t room = block.size() - used;
            const std::size_t step = left < room ? std::size_t(left) : room;
            std::fill_n(block.begin() + std::ptrdiff_t(used), step, run.character);
            used += step;
            left -= step;
        }
    }
    // Flushes the last, partly filled block.
    write();
    m_runs.clear();
}

void HeldBlanks::replay(const std::function<void(const std::uint8_t*, std::size_t)>& take)
{
    if (m_spilled > 0) {
        std::vector<std::uint8_t> block(BlockSize);
        // Reads in BlockSize pieces: 150000 spilled bytes come as 65536, 65536 and 18928.
        for (std::uint64_t at = 0; at < m_spilled;) {
            const std::uint64_t left = m_spilled - at;
            const std::size_t want = left < block.size() ? std::size_t(left) : block.size();
            m_overflow->read(at, block.data(), want);
            take(block.data(), want);
            at += want;
        }
    }
    // Runs still in memory were added after every spilled byte, so they come last.
    for (const Run& run : m_runs)
        expand(run.character, run.count, take);
}

void HeldBlanks::clear()
{
    m_runs.clear();
    m_spilled = 0;
}

} // namespace codec
