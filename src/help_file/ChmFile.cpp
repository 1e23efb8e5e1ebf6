#include "help_file/ChmFile.h"

#include "facts/HelpCheckContract.h"
#include "help_file/ChmStructure.h"
#include "help_file/HelpCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chm_lib.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace helpfile {
namespace {

// No object of a help file comes near this; a larger length means a damaged directory.
constexpr qint64 maximumObjectSize = qint64(facts::helpcheck::LargestObject);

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

// A private copy of the file in memory that nobody can change any more, so that what was checked
// is what the viewer reads later. -1 when it cannot be made.
int sealedCopy(const QByteArray& bytes)
{
    const int copy = ::memfd_create("chiffrolan-hilfe", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0)
        return -1;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t got =
            ::write(copy, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(copy);
            return -1;
        }
        written += got;
    }
    if (::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(copy);
        return -1;
    }
    return copy;
}

QString textAt(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset >= bytes.size())
        return {};
    const qsizetype end = bytes.indexOf('\0', offset);
    return QString::fromUtf8(bytes.mid(offset, end < 0 ? -1 : end - offset));
}

} // namespace

struct ChmFile::Objects
{
    QHash<QString, chmUnitInfo> byPath;
};

ChmFile::ChmFile(const QString& path) : m_path(path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        m_status = Status::Missing;
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Status::Unreadable;
        return;
    }
    m_status = Status::NotChm;
    if (file.size() > maximumObjectSize)
        return; // larger than any help file
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return;
    const auto objects =
        chm::checkedObjects(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    if (!objects)
        return;
    m_copy = sealedCopy(bytes);
    if (m_copy < 0)
        return;
#ifndef CHIFFROLAN_HELP_CHECK_IN_PROCESS
    // The structure is sound as far as chmlib's own reading of it goes; what chmlib decompresses
    // is read through once in a process of its own.
    switch (checkInOwnProcess(m_copy)) {
    case HelpCheck::Readable:
        break;
    case HelpCheck::Damaged:
        return;
    case HelpCheck::NotRun:
        m_status = Status::Unchecked;
        return;
    }
#endif
    const QByteArray copyPath = "/proc/self/fd/" + QByteArray::number(m_copy);
    m_handle = chm_open(copyPath.constData());
    if (!m_handle)
        return;
    m_status = Status::Open;
    m_objects = std::make_unique<Objects>();
    for (const chm::Object& object : *objects) {
        chmUnitInfo unit{};
        unit.start = object.start;
        unit.length = object.length;
        unit.space = static_cast<int>(object.space);
        const std::size_t length = std::min(object.path.size(), sizeof unit.path - 1);
        std::copy_n(object.path.data(), length, unit.path);
        m_objects->byPath.insert(QString::fromUtf8(object.path).toLower(), unit);
    }
}

ChmFile::~ChmFile()
{
    if (m_handle)
        chm_close(m_handle);
    if (m_copy >= 0)
        ::close(m_copy);
}

bool ChmFile::contains(const QString& objectPath) const
{
    if (!m_handle || objectPath.isEmpty() || objectPath.endsWith(u'/'))
        return false;
    return m_objects->byPath.contains(objectPath.toLower());
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const
{
    if (!m_handle || objectPath.isEmpty() || objectPath.endsWith(u'/'))
        return std::nullopt;
    const auto found = m_objects->byPath.constFind(objectPath.toLower());
    if (found == m_objects->byPath.cend())
        return std::nullopt;
    chmUnitInfo unit = *found;
    if (unit.length > static_cast<LONGUINT64>(maximumObjectSize))
        return std::nullopt;
    const auto length = static_cast<qsizetype>(unit.length);
    QByteArray bytes(length, Qt::Uninitialized);
    if (length == 0)
        return bytes;
    const LONGINT64 got = chm_retrieve_object(
        m_handle, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, length);
    if (got != length)
        return std::nullopt;
    return bytes;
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
