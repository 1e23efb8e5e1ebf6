// A library with the file name of one the programs use, and nothing in it. The library search
// test puts it in the folder a program starts from: a program that looks for its libraries in the
// current folder loads it instead of the system's and cannot start.
extern "C" int chiffrolan_planted_library()
{
    return 0;
}
