#include "help_file/ChmCompression.h"

#include <bit>

namespace helpfile::chm {
namespace {

// The compressed section decompresses in frames of 32 KiB; chmlib caches and returns whole frames
// and reads a compressed frame into a buffer this much longer than a frame.
constexpr std::uint64_t frameLength = 0x8000;
constexpr std::uint64_t framePadding = 6144;

// chmlib reads the control data into a buffer of this size, and needs its first 0x18 bytes.
constexpr std::size_t controlDataLimit = 256;
constexpr std::size_t controlDataMinimum = 0x18;

bool controlDataIsUsable(Bytes data)
{
    if (data.size() < controlDataMinimum || data.size() > controlDataLimit)
        return false;
    if (data[4] != 'L' || data[5] != 'Z' || data[6] != 'X' || data[7] != 'C')
        return false;
    const std::uint32_t version = *numberAt<std::uint32_t>(data, 0x08);
    std::uint32_t resetInterval = *numberAt<std::uint32_t>(data, 0x0C);
    std::uint32_t windowSize = *numberAt<std::uint32_t>(data, 0x10);
    const std::uint32_t windowsPerReset = *numberAt<std::uint32_t>(data, 0x14);
    // Version 2 counts in units of 32 KiB; the products wrap at 32 bits as chmlib's do.
    if (version == 2) {
        resetInterval *= 0x8000;
        windowSize *= 0x8000;
    }
    // An LZX window has 2^15 to 2^21 bytes. chmlib makes its decoder for the window's lowest set
    // bit and has no decoder at all outside that range.
    if (!std::has_single_bit(windowSize) || windowSize < (1U << 15) || windowSize > (1U << 21))
        return false;
    // chmlib divides by half the window, and then by the frames from one reset of the decoder
    // to the next, which it computes from these values.
    const std::uint32_t halfWindow = windowSize / 2;
    if (resetInterval == 0 || resetInterval % halfWindow != 0)
        return false;
    const std::uint32_t framesPerReset = resetInterval / halfWindow * windowsPerReset;
    return framesPerReset != 0;
}

} // namespace

std::optional<std::uint64_t> compressedSectionLength(Bytes controlData, Bytes resetTable,
                                                     std::uint64_t contentLength)
{
    if (!controlDataIsUsable(controlData))
        return std::nullopt;

    // The reset table: a header, then where each frame's compressed data starts in the content.
    const auto version = numberAt<std::uint32_t>(resetTable, 0x00);
    const auto frameCount = numberAt<std::uint32_t>(resetTable, 0x04);
    const auto tableOffset = numberAt<std::uint32_t>(resetTable, 0x0C);
    const auto uncompressedLength = numberAt<std::uint64_t>(resetTable, 0x10);
    const auto compressedLength = numberAt<std::uint64_t>(resetTable, 0x18);
    const auto tableFrameLength = numberAt<std::uint64_t>(resetTable, 0x20);
    if (!tableFrameLength || *version != 2 || *tableFrameLength != frameLength)
        return std::nullopt; // chmlib divides by the frame length and allocates frames of it
    if (*frameCount == 0 || *compressedLength > contentLength ||
        *uncompressedLength > *frameCount * frameLength)
        return std::nullopt;
    const auto starts = bytesAt(resetTable, *tableOffset, std::uint64_t(*frameCount) * 8);
    if (!starts)
        return std::nullopt;
    // Each frame ends where the next one starts, the last one at the end of the compressed data.
    for (std::uint32_t frame = 0; frame < *frameCount; ++frame) {
        const std::uint64_t start = *numberAt<std::uint64_t>(*starts, std::uint64_t(frame) * 8);
        const std::uint64_t end =
            frame + 1 < *frameCount
                ? *numberAt<std::uint64_t>(*starts, std::uint64_t(frame) * 8 + 8)
                : *compressedLength;
        if (start > end || end > *compressedLength || end - start > frameLength + framePadding)
            return std::nullopt;
    }
    return *uncompressedLength;
}

} // namespace helpfile::chm
