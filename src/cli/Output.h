#pragma once

#include "codec/StreamRuns.h"

#include <string>

namespace cli {

// Where the result goes: standard output, or a file that is replaced only when the whole result
// is in it. The file's result is written to a temporary file beside it, which replaces the file
// on commit(); a run that fails or is interrupted removes the temporary file and leaves the old
// file (or none) in place.
class Output : public codec::ByteSink
{
public:
    // Empty path: standard output. Throws Failure when the temporary file cannot be made.
    explicit Output(const std::string& path);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(const char* data, std::size_t size) override; // throws Failure
    void commit();                                           // throws Failure

private:
    [[noreturn]] void fail(int errnoValue);
    void discard();

    std::string m_path;
    std::string m_temporary;
    int m_fd = 1;
};

} // namespace cli
