#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace helpfile::chm {

// An object of a compiled help file as its directory lists it.
struct Object
{
    std::string path;
    std::uint32_t space = 0; // 0: stored as it is, 1: in the LZX-compressed section
    std::uint64_t start = 0; // inside its section
    std::uint64_t length = 0;
};

// The objects a compiled help file lists, in the order of its listing pages, when its structure
// is sound; nothing otherwise.
//
// chmlib trusts the structure of a help file: it divides by values of the compression data, walks
// the directory's page chain and index as far as they lead, and reads entries, names and pages
// past the ends of its buffers. So everything chmlib takes from the file before it decompresses
// anything is checked here first: the headers, every page the listing or the index reaches, every
// entry on them, the compression data, and where each object lies. A file that chmlib would
// divide by zero on, loop on or read out of bounds for while it opens the file, lists its
// objects, looks a path up or finds an object's data is refused.
std::optional<std::vector<Object>> checkedObjects(std::span<const std::uint8_t> file);

} // namespace helpfile::chm
