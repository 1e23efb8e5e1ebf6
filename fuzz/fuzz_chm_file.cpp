// The help file reader on any bytes, in the fuzzer's own process: a damaged file is refused (not a
// help file) or opened, and opening it unpacks every object through libmspack. Whatever the file
// holds, neither that nor looking up topics, titles and objects crashes, reads out of bounds or
// runs without end; an object comes back whole or not at all, and a help page loads nothing from
// outside the file.
#include "FuzzInput.h"

#include "help_file/ChmFile.h"
#include "help_file/PageResources.h"

#include <sys/mman.h>

namespace {

// The input as a file in memory, reached by its path in /proc: the reader opens it by path, and a
// file on disk would cost more time than reading it does.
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

    (void)file.topicForContext(100);
    (void)file.title();
    for (const char* object : {"/#SYSTEM", "/#IVB", "/#STRINGS", "/#TOPICS", "/#URLSTR",
                               "/standard.html", "/start.html", "/", "::DataSpace/NameList"}) {
        const QString objectPath = QString::fromLatin1(object);
        const auto bytes = file.read(objectPath);
        fuzzing::require(!bytes ||
                         (file.contains(objectPath) && bytes->size() <= helpfile::LargestHelpFile));
    }
    (void)file.resolveTopic(QStringLiteral("C:\\hilfe\\kapitel\\andere.html#teil"));
    const QUrl page = helpfile::urlForTopic(file.topicForContext(100));
    fuzzing::require(
        !helpfile::pageResource(file, page, QUrl(QStringLiteral("file:///proc/self/maps"))));
    return 0;
}
