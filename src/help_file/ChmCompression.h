#pragma once

#include "help_file/ChmBytes.h"

#include <cstdint>
#include <optional>

namespace helpfile::chm {

// The LZX-compressed section of a help file, as its control data and its reset table describe it:
// the section's uncompressed length, inside which every compressed object must lie. Nothing when
// chmlib would divide by zero on them, could make no decoder for the window they give, or would
// read a compressed block into a buffer too small for it. `contentLength` is the length of the
// section's compressed content.
std::optional<std::uint64_t> compressedSectionLength(Bytes controlData, Bytes resetTable,
                                                     std::uint64_t contentLength);

} // namespace helpfile::chm
