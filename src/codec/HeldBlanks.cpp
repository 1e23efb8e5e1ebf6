#include "codec/HeldBlanks.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace codec {
namespace {

[[noreturn]] void failed()
{
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "temporary file for blanks");
}

constexpr std::size_t BlockSize = 64 * 1024;

// Hands `count` copies of `c` to `take`, a block at a time.
void expand(std::uint8_t c, std::uint64_t count,
            const std::function<void(const std::uint8_t*, std::size_t)>& take)
{
    std::array<std::uint8_t, 4096> same;
    same.fill(c);
    while (count > 0) {
        const std::size_t step = count < same.size() ? std::size_t(count) : same.size();
        take(same.data(), step);
        count -= step;
    }
}

} // namespace

HeldBlanks::~HeldBlanks()
{
    if (m_file)
        std::fclose(m_file);
}

void HeldBlanks::add(const std::uint8_t* blanks, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (!m_runs.empty() && m_runs.back().character == blanks[i]) {
            ++m_runs.back().count;
            continue;
        }
        if (m_runs.size() == MemoryRuns)
            spill();
        m_runs.push_back({1, blanks[i]});
    }
}

void HeldBlanks::spill()
{
    errno = 0;
    if (!m_file && !(m_file = std::tmpfile()))
        failed();
    // Each spill starts where the held blanks end; anything beyond is left from an earlier line.
    if (std::fseek(m_file, long(m_spilled), SEEK_SET) != 0)
        failed();
    // The runs as bytes, gathered into large writes.
    std::vector<std::uint8_t> block(BlockSize);
    std::size_t used = 0;
    const auto write = [&] {
        if (std::fwrite(block.data(), 1, used, m_file) != used)
            failed();
        m_spilled += used;
        used = 0;
    };
    for (const Run& run : m_runs) {
        for (std::uint64_t left = run.count; left > 0;) {
            if (used == block.size())
                write();
            const std::size_t room = block.size() - used;
            const std::size_t step = left < room ? std::size_t(left) : room;
            std::fill_n(block.begin() + std::ptrdiff_t(used), step, run.character);
            used += step;
            left -= step;
        }
    }
    write();
    m_runs.clear();
}

void HeldBlanks::replay(const std::function<void(const std::uint8_t*, std::size_t)>& take)
{
    if (m_spilled > 0) {
        errno = 0;
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            failed();
        std::vector<std::uint8_t> block(BlockSize);
        for (std::uint64_t left = m_spilled; left > 0;) {
            const std::size_t want = left < block.size() ? std::size_t(left) : block.size();
            if (std::fread(block.data(), 1, want, m_file) != want)
                failed();
            take(block.data(), want);
            left -= want;
        }
    }
    for (const Run& run : m_runs)
        expand(run.character, run.count, take);
}

void HeldBlanks::clear()
{
    m_runs.clear();
    m_spilled = 0;
}

} // namespace codec
