// The help file reader on any bytes, in the fuzzer's own process: a damaged file is refused (not a
// help file) or opened. A file the reader opens is then read through by chmlib exactly as the
// separate check program reads it, which this build leaves out: whatever the reader's own check
// of the file's structure lets through, chmlib must survive here. Whatever the file holds, looking
// up topics, titles and objects neither crashes nor reads out of bounds; an object that is read
// comes back whole or not at all.
#include "FuzzInput.h"

#include "help_check/ReadEverything.h"
#include "help_file/ChmFile.h"

#include <sys/mman.h>

namespace {

// The input as a file in memory, reached by its path in /proc: the reader and chmlib open it by
// path, and a file on disk would cost more time than reading it does.
QString inMemory(const std::uint8_t* data, std::size_t size)
{
    static const int file = ::memfd_create("chiffrolan-fuzz-chm", MFD_CLOEXEC);
    fuzzing::require(file >= 0 && ::ftruncate(file, 0) == 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t got = ::pwrite(file, data + written, size - written, off_t(written));
        fuzzing::require(got > 0);
        written += std::size_t(got);
    }
    return QStringLiteral("/proc/self/fd/%1").arg(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = inMemory(data, size);

    const helpfile::ChmFile file(path);
    fuzzing::require(file.status() == helpfile::ChmFile::Status::Open ||
                     file.status() == helpfile::ChmFile::Status::NotChm);
    if (!file.isOpen())
        return 0;
    fuzzing::require(chmlibReadsEverything(QFile::encodeName(path).constData()));

    (void)file.topicForContext(100);
    (void)file.title();
    for (const char* object : {"/#SYSTEM", "/#IVB", "/#STRINGS", "/#TOPICS", "/#URLSTR",
                               "/standard.html", "/start.html", "/", "::DataSpace/NameList"}) {
        const QString objectPath = QString::fromLatin1(object);
        const auto bytes = file.read(objectPath);
        fuzzing::require(!bytes || file.contains(objectPath));
    }
    (void)file.resolveTopic(QStringLiteral("C:\\hilfe\\kapitel\\andere.html#teil"));
    return 0;
}
