#pragma once

#include "cli/OutputTarget.h"
#include "codec/StreamRuns.h"

#include <string>

namespace cli {

// Where the result goes: standard output, or the output file (see OutputTarget). A regular file is
// replaced only when the whole result is in it: the result is written to a temporary file beside
// it, which replaces it on commit(), keeping the old file's owner, group and mode where the user
// may set them; a run that fails or is interrupted removes the temporary file and leaves the old
// file (or none) in place. A device, FIFO or socket is written into directly; a FIFO is opened
// only when the first bytes are ready, so that the password is asked before it waits for a reader.
class Output : public codec::ByteSink
{
public:
    // Empty path: standard output. Throws Failure.
    explicit Output(const std::string& path);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool isStandardOutput() const { return m_path.empty(); }

    void write(const char* data, std::size_t size) override; // throws Failure
    void commit();                                           // throws Failure

private:
    void makeTemporaryFile();
    void openDirectly();
    [[noreturn]] void fail(int errnoValue);
    void discard();

    std::string m_path;
    OutputTarget m_target;
    std::string m_temporary;
    int m_fd = 1;
};

} // namespace cli
