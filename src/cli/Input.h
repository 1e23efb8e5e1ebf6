#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace cli {

// The input: a file, or standard input, read in pieces.
class Input
{
public:
    // Empty path: standard input. Throws Failure when the file cannot be opened.
    explicit Input(const std::string& path);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next bytes, valid until the next call; empty at the end. Throws Failure.
    std::string_view next();

private:
    std::string m_path;
    int m_fd = 0;
    std::unique_ptr<char[]> m_buffer;
};

} // namespace cli
