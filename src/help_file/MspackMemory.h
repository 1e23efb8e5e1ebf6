#pragma once

#include <QByteArray>
#include <cstddef>
#include <mspack.h>

namespace helpfile {

// libmspack reads and writes through a table of functions that its caller gives it. This one
// reads the help file from memory, where the reader holds it whole, and writes each object that
// libmspack unpacks into memory too; no file is opened on the way. It also keeps libmspack inside
// bounds that no help file comes near: the memory it holds at once (a directory of millions of
// tiny entries would otherwise take gigabytes), and the bytes it may write for one object.
class MspackMemory
{
public:
    // `file` must outlive this object, and this object every decompressor made with system().
    // libmspack may be called through this object's table only on the thread that made it, and
    // only while it is the newest one there.
    MspackMemory(const QByteArray& file, std::size_t memoryLimit);
    ~MspackMemory();
    MspackMemory(const MspackMemory&) = delete;
    MspackMemory& operator=(const MspackMemory&) = delete;

    // The table to hand to libmspack.
    mspack_system* system() { return &m_system; }

    // The name under which libmspack opens the help file.
    static constexpr const char* FileName = "chm";
    // Where the objects that libmspack writes next go, and how many bytes each may have: writing
    // more fails, which ends its unpacking with an error.
    void setOutput(QByteArray* output, qsizetype limit);

    std::size_t memoryHeld() const { return m_held; }

private:
    struct File;

    static mspack_file* open(mspack_system* system, const char* name, int mode);
    static void close(mspack_file* file);
    static int read(mspack_file* file, void* buffer, int bytes);
    static int write(mspack_file* file, void* buffer, int bytes);
    static int seek(mspack_file* file, off_t offset, int mode);
    static off_t tell(mspack_file* file);
    static void message(mspack_file* file, const char* format, ...);
    static void* alloc(mspack_system* system, std::size_t bytes);
    static void free(void* memory);
    static void copy(void* from, void* to, std::size_t bytes);

    mspack_system m_system;
    MspackMemory* m_before; // the one in use on this thread before this one
    const QByteArray& m_file;
    std::size_t m_memoryLimit;
    std::size_t m_held = 0;
    QByteArray* m_output = nullptr;
    qsizetype m_outputLimit = 0;
};

} // namespace helpfile
