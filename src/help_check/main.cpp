// chiffrolan-help-check: checks a compiled help file for the program's help window, in a process
// of its own. chmlib trusts the inner structure of a help file, and a damaged one can make it
// divide by zero, read out of bounds or loop without end; here that ends or stops only this
// process, and the help window refuses the file.
//
// The file comes as descriptor 3 (the program's sealed copy of it); no arguments. Exit codes:
// 0 chmlib read every object, 1 chmlib does not open the file, 2 no file was handed over.
// Ended by a signal (a crash, or the time limit): the file is damaged.
#include "help_check/ReadEverything.h"

#include <sys/stat.h>
#include <unistd.h>

int main()
{
    // The program that started the check gives it five seconds and then ends it; should that
    // program have gone meanwhile, the check ends itself after the same time.
    ::alarm(5);
    struct stat file = {};
    if (::fstat(3, &file) != 0 || !S_ISREG(file.st_mode))
        return 2;
    return chmlibReadsEverything("/proc/self/fd/3") ? 0 : 1;
}
