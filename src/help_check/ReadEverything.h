#pragma once

// Reads a compiled help file through chmlib as the help window may: opens it, lists its objects,
// looks each one up and reads it to its end, and reads the objects the help window reads first.
// False when chmlib does not open the file. A file that chmlib crashes or hangs on does so here.
bool chmlibReadsEverything(const char* path);
