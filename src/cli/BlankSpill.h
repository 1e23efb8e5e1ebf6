#pragma once

#include "codec/HeldBlanks.h"

#include <string>

namespace cli {

// The room for blanks that a line holds back beyond what memory keeps: a temporary file without a
// name in $TMPDIR (else /tmp), made at its first use, so that most runs make none, and gone when
// the command ends, however it ends.
class BlankSpill : public codec::BlankOverflow
{
public:
    BlankSpill();
    ~BlankSpill() override;
    BlankSpill(const BlankSpill&) = delete;
    BlankSpill& operator=(const BlankSpill&) = delete;

    void write(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override;
    void read(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;

private:
    void open();
    [[noreturn]] void fail(int errnoValue) const;

    std::string m_folder;
    int m_fd = -1;
};

} // namespace cli
