#include "storage/SettingsRecordFile.h"

#include <QFileInfo>

namespace storage {

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

LoadResult loadRecord(const QString& path, dateien& record)
{
    if (!fileExists(path))
        return LoadResult::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return LoadResult::Failed;

    RecordImage image = imageOf(record);
    qint64 total = 0;
    while (total < static_cast<qint64>(RecordSize)) {
        const qint64 got = file.read(reinterpret_cast<char*>(image.data()) + total,
                                     static_cast<qint64>(RecordSize) - total);
        if (got <= 0)
            break;
        total += got;
    }
    std::memcpy(&record, image.data(), RecordSize);
    return total == static_cast<qint64>(RecordSize) ? LoadResult::Loaded : LoadResult::Short;
}

bool createRecordFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

RecordSaver::RecordSaver(const QString& path) : m_path(path), m_file(path) {}

bool RecordSaver::open()
{
    // The temporary file would replace even a file the user made read-only: refuse that first.
    QFile existing(m_path);
    if (!existing.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    existing.close();
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile commits a file
    // cut short by a full disk or a size limit as if it were whole.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool RecordSaver::write(const dateien& record)
{
    dateien onDisk = record;
    onDisk.code.clear(); // the password never reaches the disk
    const RecordImage image = imageOf(onDisk);
    const qint64 written =
        m_file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(RecordSize));
    if (written != static_cast<qint64>(RecordSize)) {
        m_file.cancelWriting(); // the temporary file goes, the old file stays
        return false;
    }
    return m_file.commit();
}

} // namespace storage
