#include "help_file/ChmUnpacking.h"

#include "help_file/MspackMemory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace helpfile {
namespace {

// libmspack holds the directory's entries and the decoder's window in this much memory at most.
constexpr std::size_t memoryLimit = std::size_t(LargestHelpFile);
// The compressed section is unpacked from a reset point before each object up to its end. Its
// objects must end inside this many bytes of the section, and unpacking them all may take twice
// that: once in order, and again from the start where damaged objects overlap.
constexpr qint64 compressedSectionLimit = LargestHelpFile;
constexpr qint64 unpackingLimit = 2 * compressedSectionLimit;
// Room made for an object before its bytes come; larger ones grow as they are unpacked.
constexpr qint64 firstReservation = 1024 * 1024;

// The header names the file's format by two GUIDs. The help compiler of Free Pascal (chmcmd,
// which builds the program's help file) writes the first one twice; libmspack would refuse such a
// file, other readers take it. The second is set right in the reader's own copy.
constexpr unsigned char formatGuid[16] = {0x10, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                          0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr qsizetype secondGuidAt = 0x28;
constexpr unsigned char secondGuidFirstByte = 0x11;

void acceptRepeatedGuid(QByteArray& file)
{
    const auto guid = QByteArrayView(reinterpret_cast<const char*>(formatGuid), sizeof formatGuid);
    if (file.size() >= secondGuidAt + guid.size() &&
        QByteArrayView(file).sliced(secondGuidAt, guid.size()) == guid)
        file[secondGuidAt] = char(secondGuidFirstByte);
}

struct DecompressorDeleter
{
    void operator()(mschm_decompressor* decompressor) const
    {
        mspack_destroy_chm_decompressor(decompressor);
    }
};
using Decompressor = std::unique_ptr<mschm_decompressor, DecompressorDeleter>;

struct HeaderCloser
{
    mschm_decompressor* decompressor;
    void operator()(mschmd_header* header) const { decompressor->close(decompressor, header); }
};
using Header = std::unique_ptr<mschmd_header, HeaderCloser>;

constexpr int compressedSection = 1;

// Unpacks the objects one after another, keeping count of the work it gives libmspack.
class Unpacker
{
public:
    Unpacker(mschm_decompressor* decompressor, MspackMemory& memory, const mschmd_header& header,
             qint64 fileSize)
        : m_decompressor(decompressor), m_memory(memory), m_fileSize(fileSize),
          // libmspack finds the compressed section's own files in the listing, which it has read
          // already; where one is missing it would search the directory's index, which a damaged
          // file can make a circle of. Without them no compressed object is unpacked.
          m_compressedReadable(header.sec1.content && header.sec1.control && header.sec1.rtable &&
                               header.sec1.spaninfo)
    {
    }

    std::optional<QByteArray> unpack(mschmd_file* object)
    {
        if (object->length < 0 || object->length > m_bytesLeft)
            return std::nullopt;
        const bool compressed = object->section->id == compressedSection;
        // An object stored as it is lies inside the file.
        if (!compressed && object->length > m_fileSize)
            return std::nullopt;
        if (object->length == 0)
            return QByteArray();
        if (compressed && !takeUnpackingWork(*object))
            return std::nullopt;

        QByteArray bytes;
        // A damaged file may state any length up to the bounds: room is made as bytes come.
        bytes.reserve(qsizetype(std::min<qint64>(object->length, firstReservation)));
        m_memory.setOutput(&bytes, qsizetype(object->length));
        const int error = m_decompressor->extract(m_decompressor, object, "object");
        m_memory.setOutput(nullptr, 0);
        if (compressed)
            m_position = error == MSPACK_ERR_OK ? object->offset + object->length : -1;
        if (error != MSPACK_ERR_OK || bytes.size() != object->length)
            return std::nullopt;
        m_bytesLeft -= bytes.size();
        return bytes;
    }

private:
    // Whether the object may be unpacked: libmspack goes on from where the last object ended when
    // this one lies after it, and starts again from a reset point before it (the section's start
    // at the worst) otherwise.
    bool takeUnpackingWork(const mschmd_file& object)
    {
        if (!m_compressedReadable || object.offset < 0 ||
            object.offset > compressedSectionLimit - object.length)
            return false;
        const qint64 work = m_position >= 0 && object.offset >= m_position
                                ? object.offset - m_position + object.length
                                : object.offset + object.length;
        if (work > m_workLeft)
            return false;
        m_workLeft -= work;
        return true;
    }

    mschm_decompressor* m_decompressor;
    MspackMemory& m_memory;
    qint64 m_fileSize;
    bool m_compressedReadable;
    qint64 m_bytesLeft = LargestHelpFile; // for all objects together
    qint64 m_workLeft = unpackingLimit;
    qint64 m_position = -1; // where libmspack's decoder stands in the compressed section
};

} // namespace

std::optional<ChmObjects> unpackChm(QByteArray file)
{
    if (file.size() > LargestHelpFile)
        return std::nullopt;
    acceptRepeatedGuid(file);
    MspackMemory memory(file, memoryLimit);
    const Decompressor decompressor(mspack_create_chm_decompressor(memory.system()));
    if (!decompressor)
        return std::nullopt;
    const Header header(decompressor->open(decompressor.get(), MspackMemory::FileName),
                        HeaderCloser{decompressor.get()});
    // A file shorter than its header says was cut short: whatever its directory still lists, the
    // objects at its end are gone.
    if (!header || header->length > file.size())
        return std::nullopt;

    std::vector<mschmd_file*> objects;
    for (mschmd_file* object = header->files; object; object = object->next)
        objects.push_back(object);
    std::stable_sort(objects.begin(), objects.end(), [](const auto* left, const auto* right) {
        return std::pair(left->section->id, left->offset) <
               std::pair(right->section->id, right->offset);
    });

    Unpacker unpacker(decompressor.get(), memory, *header, file.size());
    ChmObjects unpacked;
    for (mschmd_file* object : objects) {
        const QString path = QString::fromUtf8(object->filename).toLower();
        if (!unpacked.contains(path))
            unpacked.insert(path, unpacker.unpack(object));
    }
    return unpacked;
}

} // namespace helpfile
