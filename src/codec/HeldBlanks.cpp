#include "codec/HeldBlanks.h"

#include <cerrno>
#include <system_error>

namespace codec {
namespace {

[[noreturn]] void failed()
{
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "temporary file for blanks");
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
    if (m_spilled == 0 && std::fseek(m_file, 0, SEEK_SET) != 0)
        failed();
    if (std::fwrite(m_runs.data(), sizeof(Run), m_runs.size(), m_file) != m_runs.size())
        failed();
    m_spilled += m_runs.size();
    m_runs.clear();
}

void HeldBlanks::replay(const std::function<void(std::uint8_t, std::uint64_t)>& take)
{
    if (m_spilled > 0) {
        errno = 0;
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            failed();
        std::vector<Run> block(MemoryRuns);
        for (std::uint64_t left = m_spilled; left > 0;) {
            const std::size_t want = left < block.size() ? std::size_t(left) : block.size();
            if (std::fread(block.data(), sizeof(Run), want, m_file) != want)
                failed();
            for (std::size_t i = 0; i < want; ++i)
                take(block[i].character, block[i].count);
            left -= want;
        }
        // Further runs follow the ones read; anything beyond is left from an earlier line.
        if (std::fseek(m_file, long(m_spilled * sizeof(Run)), SEEK_SET) != 0)
            failed();
    }
    for (const Run& run : m_runs)
        take(run.character, run.count);
}

void HeldBlanks::clear()
{
    m_runs.clear();
    m_spilled = 0;
}

} // namespace codec
