#pragma once

#include <chrono>
#include <cstdint>

// What the help check program (src/help_check/) and the help window's client of it
// (help_file/HelpCheck.h) agree on. The program reads a help file through chmlib in a process of
// its own, so that a file chmlib crashes or hangs on ends that process, not the help window's.
namespace facts::helpcheck {

// The file comes as this descriptor: the client's sealed copy of it. The program takes no
// arguments.
inline constexpr int FileDescriptor = 3;

// The program's exit codes. Ended by a signal (a crash, or the time limit): the file is damaged.
inline constexpr int ExitReadable = 0;  // chmlib read every object
inline constexpr int ExitNotOpened = 1; // chmlib does not open the file
inline constexpr int ExitNoFileHandedOver = 2;

// The client ends a check that runs longer; the program ends itself after the same time, should
// the client have gone meanwhile.
inline constexpr std::chrono::seconds TimeLimit{5};

// No object of a help file comes near this size; the help window reads no larger object, and
// neither does the check. A larger file is no help file.
inline constexpr std::uint64_t LargestObject = 64 * 1024 * 1024;

} // namespace facts::helpcheck
