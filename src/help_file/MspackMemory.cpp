#include "help_file/MspackMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace helpfile {

// An open file of libmspack's: the help file being read, or an object being written.
struct MspackMemory::File
{
    mspack_file opaque; // first: libmspack knows a file only as a pointer to this
    MspackMemory* owner;
    bool writing;
    qint64 position;
};

namespace {

// Every block handed to libmspack starts with its size and owner, so that `free`, which gets
// nothing but the block, can give the memory back to the budget it came from.
struct alignas(std::max_align_t) BlockHeader
{
    MspackMemory* owner;
    std::size_t size;
};

// The one in use on this thread. libmspack hands its allocations a copy of the table it was
// given (its decoder gets one of its own), so the table's address cannot lead back to its owner.
thread_local MspackMemory* current = nullptr;

} // namespace

MspackMemory::MspackMemory(const QByteArray& file, std::size_t memoryLimit)
    : m_before(current), m_file(file), m_memoryLimit(memoryLimit)
{
    m_system = mspack_system{&MspackMemory::open,
                             &MspackMemory::close,
                             &MspackMemory::read,
                             &MspackMemory::write,
                             &MspackMemory::seek,
                             &MspackMemory::tell,
                             &MspackMemory::message,
                             &MspackMemory::alloc,
                             &MspackMemory::free,
                             &MspackMemory::copy,
                             nullptr};
    current = this;
}

MspackMemory::~MspackMemory()
{
    current = m_before;
}

void MspackMemory::setOutput(QByteArray* output, qsizetype limit)
{
    m_output = output;
    m_outputLimit = limit;
}

mspack_file* MspackMemory::open(mspack_system*, const char* name, int mode)
{
    MspackMemory* owner = current;
    const bool reading = mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, FileName) == 0;
    const bool writing = mode == MSPACK_SYS_OPEN_WRITE && owner->m_output;
    if (!reading && !writing)
        return nullptr;
    File* file = new (std::nothrow) File{{}, owner, writing, 0};
    if (file && writing)
        owner->m_output->clear();
    return reinterpret_cast<mspack_file*>(file);
}

void MspackMemory::close(mspack_file* file)
{
    delete reinterpret_cast<File*>(file);
}

int MspackMemory::read(mspack_file* opened, void* buffer, int bytes)
{
    File* file = reinterpret_cast<File*>(opened);
    if (file->writing || bytes < 0)
        return -1;
    const qint64 left = file->owner->m_file.size() - file->position;
    const qint64 count = std::min<qint64>(bytes, left);
    if (count <= 0)
        return 0;
    std::memcpy(buffer, file->owner->m_file.constData() + file->position, std::size_t(count));
    file->position += count;
    return int(count);
}

int MspackMemory::write(mspack_file* opened, void* buffer, int bytes)
{
    File* file = reinterpret_cast<File*>(opened);
    QByteArray* output = file->owner->m_output;
    if (!file->writing || !output || bytes < 0 ||
        bytes > file->owner->m_outputLimit - output->size())
        return -1;
    // No exception may pass through libmspack's C code: a failed allocation is a failed write.
    try {
        output->append(static_cast<const char*>(buffer), bytes);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return bytes;
}

int MspackMemory::seek(mspack_file* opened, off_t offset, int mode)
{
    File* file = reinterpret_cast<File*>(opened);
    const qint64 size = file->writing ? file->owner->m_output->size() : file->owner->m_file.size();
    qint64 from = 0;
    if (mode == MSPACK_SYS_SEEK_CUR)
        from = file->position;
    else if (mode == MSPACK_SYS_SEEK_END)
        from = size;
    else if (mode != MSPACK_SYS_SEEK_START)
        return -1;
    qint64 to = 0;
    // Offsets come from the file: a sum past the range of the type is a damaged file.
    if (__builtin_add_overflow(from, qint64(offset), &to) || to < 0 || to > size)
        return -1;
    file->position = to;
    return 0;
}

off_t MspackMemory::tell(mspack_file* opened)
{
    return off_t(reinterpret_cast<File*>(opened)->position);
}

void MspackMemory::message(mspack_file*, const char*, ...)
{
    // libmspack's warnings about a damaged file: the file's objects show what is wrong with it.
}

void* MspackMemory::alloc(mspack_system*, std::size_t bytes)
{
    MspackMemory* owner = current;
    if (bytes > owner->m_memoryLimit - owner->m_held)
        return nullptr;
    void* block = std::malloc(sizeof(BlockHeader) + bytes);
    if (!block)
        return nullptr;
    new (block) BlockHeader{owner, bytes};
    owner->m_held += bytes;
    return static_cast<char*>(block) + sizeof(BlockHeader);
}

void MspackMemory::free(void* memory)
{
    if (!memory)
        return;
    void* block = static_cast<char*>(memory) - sizeof(BlockHeader);
    const BlockHeader* header = static_cast<const BlockHeader*>(block);
    header->owner->m_held -= header->size;
    std::free(block);
}

void MspackMemory::copy(void* from, void* to, std::size_t bytes)
{
    std::memmove(to, from, bytes);
}

} // namespace helpfile
