#pragma once

#include "cli/OutputTarget.h"
#include "codec/StreamRuns.h"
#include "storage/FileReplacement.h"

#include <memory>
#include <string>
#include <sys/stat.h>

namespace cli {

// Where the result goes: standard output, or the output file (see OutputTarget). A regular file is
// replaced only when the whole result is in it (storage::FileReplacement): it keeps its owner,
// group, mode, access control list and extended attributes, or, where a new file could not have
// them or the folder would refuse the rename, is written in place once the result is complete; a
// run that fails or is interrupted leaves the old file (or none) in place, and nothing beside it.
// A device, FIFO or socket is written into directly; a FIFO is opened only when the first bytes
// are ready, so that the password is asked before it waits for a reader.
class Output : public codec::ByteSink
{
public:
    // Empty path: standard output. Throws Failure.
    explicit Output(const std::string& path);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool isStandardOutput() const { return m_path.empty(); }
    // Whether the result takes the place of, or goes into, the file with this status.
    bool takesThePlaceOf(const struct stat& file) const;

    void write(const char* data, std::size_t size) override; // throws Failure
    void commit();                                           // throws Failure

private:
    void openReplacement();
    void openDirectly();
    [[noreturn]] void fail(int errnoValue);
    void discard();

    std::string m_path;
    OutputTarget m_target;
    std::unique_ptr<storage::FileReplacement> m_replacement; // Replace: the file's replacement
    std::string m_temporary; // the replacement's temporary name, where it has one
    int m_fd = 1;            // Direct: the device, FIFO or socket; standard output
};

} // namespace cli
