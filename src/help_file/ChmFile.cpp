#include "help_file/ChmFile.h"

#include "storage/BoundedRead.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>

namespace helpfile {
namespace {

// Record code of the default topic and of the title in the system data.
constexpr std::uint16_t systemDefaultTopic = 2;
constexpr std::uint16_t systemTitle = 3;

// A number stored little-endian at `offset`; 0 where the bytes end before it.
template <typename T> T littleEndianAt(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset > bytes.size() - qsizetype(sizeof(T)))
        return 0;
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

QString textAt(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset >= bytes.size())
        return {};
    const qsizetype end = bytes.indexOf('\0', offset);
    return QString::fromUtf8(bytes.mid(offset, end < 0 ? -1 : end - offset));
}

// What stands at the path when it cannot be read as a file, by the error of the read.
ChmFile::Status statusOfFailedRead(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EISDIR:
        return ChmFile::Status::Missing;
    case EACCES:
    case EPERM:
        return ChmFile::Status::Unreadable;
    default: // no regular file (ENXIO), larger than any help file (EFBIG), one that grew while it
             // was read (EAGAIN), a failed read
        return ChmFile::Status::NotChm;
    }
}

// An object path as the file's objects are kept: in lower case, as libmspack lists it.
QString key(const QString& objectPath)
{
    return objectPath.toLower();
}

} // namespace

ChmFile::ChmFile(const QString& path) : m_path(path)
{
    const storage::BoundedRead file = storage::readWholeRegularFile(path, LargestHelpFile);
    if (file.error != 0) {
        m_status = statusOfFailedRead(file.error);
        return;
    }
    auto objects = unpackChm(file.bytes);
    if (!objects) {
        m_status = Status::NotChm;
        return;
    }
    m_objects = std::move(*objects);
    m_status = Status::Open;
}

bool ChmFile::contains(const QString& objectPath) const
{
    return !objectPath.endsWith(u'/') && m_objects.contains(key(objectPath));
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const
{
    if (!contains(objectPath))
        return std::nullopt;
    return m_objects.value(key(objectPath));
}

QString ChmFile::topicForContext(std::uint32_t context) const
{
    const QString mapped = mappedTopic(context);
    return mapped.isEmpty() ? defaultTopic() : mapped;
}

QString ChmFile::mappedTopic(std::uint32_t context) const
{
    // #IVB: the byte length of the entries, then pairs of context number and offset into
    // #STRINGS, where the topic's path stands as a zero-terminated text.
    const auto map = read(QStringLiteral("/#IVB"));
    if (!map || map->size() < 4)
        return {};
    const auto strings = read(QStringLiteral("/#STRINGS"));
    if (!strings)
        return {};
    const qsizetype end =
        std::min<qsizetype>(map->size(), 4 + qsizetype(littleEndianAt<quint32>(*map, 0)));
    for (qsizetype entry = 4; entry + 8 <= end; entry += 8) {
        if (littleEndianAt<quint32>(*map, entry) == context) {
            const QString topic =
                resolveTopic(textAt(*strings, qsizetype(littleEndianAt<quint32>(*map, entry + 4))));
            if (!topic.isEmpty())
                return topic;
        }
    }
    return {};
}

QString ChmFile::defaultTopic() const
{
    return resolveTopic(QString::fromUtf8(systemRecord(systemDefaultTopic)));
}

QString ChmFile::title() const
{
    return QString::fromUtf8(systemRecord(systemTitle));
}

QByteArray ChmFile::systemRecord(std::uint16_t code) const
{
    // #SYSTEM: a version number, then records of code, data length and data; text data ends
    // with a zero.
    const auto system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return {};
    qsizetype position = 4;
    while (position + 4 <= system->size()) {
        const auto recordCode = littleEndianAt<quint16>(*system, position);
        const auto length = qsizetype(littleEndianAt<quint16>(*system, position + 2));
        position += 4;
        if (position + length > system->size())
            break;
        if (recordCode == code) {
            const QByteArray data = system->mid(position, length);
            const qsizetype zero = data.indexOf('\0');
            return zero < 0 ? data : data.left(zero);
        }
        position += length;
    }
    return {};
}

QString ChmFile::resolveTopic(const QString& stored) const
{
    QString path = stored.trimmed();
    path.replace(u'\\', u'/');
    if (path.isEmpty())
        return {};
    // An anchor follows the page's name: "folder/page.html#part".
    QString anchor;
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    const qsizetype hash = path.indexOf(u'#', lastSlash + 1);
    if (hash > lastSlash + 1) {
        anchor = path.mid(hash);
        path.truncate(hash);
    }
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    while (!path.isEmpty()) {
        if (contains(path))
            return path + anchor;
        const qsizetype next = path.indexOf(u'/', 1);
        if (next < 0)
            return {};
        path = path.mid(next);
    }
    return {};
}

} // namespace helpfile
