#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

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

    // The input in messages: "Eingabedatei „x“" or "Standardeingabe".
    QString name() const;
    // Whether the descriptor writes into the same regular file as this input reads.
    bool isSameFileAs(int fd) const;
    // The first bytes read (up to 4), to recognise another encoding by its byte order mark.
    const std::string& head() const { return m_head; }

private:
    std::string m_path;
    int m_fd = 0;
    std::unique_ptr<char[]> m_buffer;
    std::string m_head;
};

} // namespace cli
