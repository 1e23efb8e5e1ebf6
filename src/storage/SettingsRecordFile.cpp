/*
 * Loads the settings record from its file into a dateien and saves it through a FileReplacement
 * that refuses rather than writes in place. Loading opens the file for reading and writing, so a
 * file the save would refuse is not loaded either. RecordSaver::write commits what
 * RecordSaver::open prepared.
 */
#include "storage/SettingsRecordFile.h"

#include "storage/FileExists.h"
#include "storage/FilePermissions.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace storage {

LoadResult loadRecord(const QString& path, dateien& record)
{
    // Checked before opening, so an absent file gives Missing with the record untouched rather
    // than Failed.
    if (!fileExists(path))
        return LoadResult::Missing;
    // Opened for reading and writing, as the save needs it: a file the program may not write is
    // not loaded either.
    const int fd = openForWriting(path, O_RDWR);
    QFile file;
    // QFile takes over the descriptor and closes it itself; it is closed here only when it was
    // opened but QFile did not take it.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return LoadResult::Failed;
    }

    // The image starts as the record's own bytes, so a short file replaces only its leading bytes:
    // after 1000 bytes, bytes 1000 to 1959 keep their old values.
    RecordImage image = imageOf(record);
    qint64 total = 0;
    // One read may return fewer bytes than asked, so reading repeats until the record is full, the
    // file ends (0) or a read fails (-1).
    while (total < static_cast<qint64>(RecordSize)) {
        const qint64 got = file.read(reinterpret_cast<char*>(image.data()) + total,
                                     static_cast<qint64>(RecordSize) - total);
        if (got <= 0)
            break;
        total += got;
    }
    // Copied back even after a short read, which is how a partial file still lands in the record.
    std::memcpy(&record, image.data(), RecordSize);
    return total == static_cast<qint64>(RecordSize) ? LoadResult::Loaded : LoadResult::Short;
}

RecordSaver::RecordSaver(const QString& path)
    : m_file(path, {.existingAccess = O_RDWR, .otherwise = FileReplacement::Otherwise::Refuse})
{
}

bool RecordSaver::open()
{
    return m_file.open() == 0;
}

bool RecordSaver::write(const dateien& record)
{
    // A copy, so the caller's record keeps its code.
    dateien onDisk = record;
    onDisk.code.clear(); // the password never reaches the disk
    const RecordImage image = imageOf(onDisk);
    // On a failure, commit abandons the replacement, so the old file stays.
    return m_file.commit(QByteArrayView(reinterpret_cast<const char*>(image.data()),
                                        static_cast<qsizetype>(RecordSize))) == 0;
}

} // namespace storage
