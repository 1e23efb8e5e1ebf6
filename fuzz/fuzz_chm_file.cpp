// The help file reader on any bytes: a damaged file is refused (not a help file) or opened, and
// whatever it holds, looking up topics, titles and objects neither crashes nor reads out of
// bounds; an object that is read comes back whole or not at all.
#include "FuzzInput.h"

#include "platform/ChmFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = fuzzing::scratchPath();
    fuzzing::writeScratch(path, data, size);

    const platform::ChmFile file(path);
    fuzzing::require(file.status() == platform::ChmFile::Status::Open ||
                     file.status() == platform::ChmFile::Status::NotChm);
    if (!file.isOpen())
        return 0;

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
