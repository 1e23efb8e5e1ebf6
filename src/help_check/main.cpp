// chiffrolan-help-check: checks a compiled help file for the program's help window, in a process
// of its own. chmlib trusts the inner structure of a help file, and a damaged one can make it
// divide by zero, read out of bounds or loop without end; here that ends or stops only this
// process, and the help window refuses the file. What the program takes and answers:
// facts/HelpCheckContract.h.
#include "facts/HelpCheckContract.h"
#include "help_check/ReadEverything.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main()
{
    namespace contract = facts::helpcheck;
    // The program that started the check ends it after the time limit; should that program have
    // gone meanwhile, the check ends itself after the same time.
    ::alarm(static_cast<unsigned>(contract::TimeLimit.count()));
    struct stat file = {};
    if (::fstat(contract::FileDescriptor, &file) != 0 || !S_ISREG(file.st_mode))
        return contract::ExitNoFileHandedOver;
    const std::string path = "/proc/self/fd/" + std::to_string(contract::FileDescriptor);
    return chmlibReadsEverything(path.c_str()) ? contract::ExitReadable : contract::ExitNotOpened;
}
