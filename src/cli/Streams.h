#pragma once

#include <QString>
#include <cstddef>
#include <sys/types.h>

// Reading and writing descriptors to the end: a call interrupted by a signal is made again, and
// one that would block on a descriptor that another program set non-blocking waits until it can
// go on.
namespace cli::streams {

// Opens /dev/null on a standard descriptor that is closed, the wrong way round (standard input
// for writing, the others for reading), so that a file the command opens never takes its number
// and every use of it fails with EBADF.
void keepStandardStreamsOpen();

// 0, or the errno value of the write that failed.
int writeAll(int fd, const char* data, std::size_t size);
// What read(2) returns: the bytes read, 0 at the end, -1 with errno set.
ssize_t readSome(int fd, char* buffer, std::size_t size);

// A message on standard error, begun by the command's name.
void printMessage(const QString& message);

} // namespace cli::streams
