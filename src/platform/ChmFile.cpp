#include "platform/ChmFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <chm_lib.h>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// No object of a help file comes near this; a larger length means a damaged directory.
constexpr qint64 maximumObjectSize = 64 * 1024 * 1024;

// Record code of the default topic and of the title in the system data.
constexpr std::uint16_t systemDefaultTopic = 2;
constexpr std::uint16_t systemTitle = 3;

// A number stored little-endian at `offset`; 0 where the bytes end before it.
template <typename T> T littleEndianAt(const QByteArray& bytes, qsizetype offset)
{
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    T value = 0;
    if (offset >= 0 && stream.skipRawData(int(offset)) == offset)
        stream >> value;
    return value;
}

// chmlib opens a file that was cut short and fails only later, on the objects whose data is
// missing; such a file is refused at once instead: the signature must match, and the file must be
// as long as its header says and hold the sections the header points to.
bool hasCompleteHeader(QFile& file)
{
    const qint64 size = file.size();
    const QByteArray header = file.read(0x58);
    if (header.size() < 0x58 || !header.startsWith("ITSF"))
        return false;
    const auto version = littleEndianAt<quint32>(header, 0x04);
    if (version != 2 && version != 3)
        return false;
    const auto sectionOffset = littleEndianAt<quint64>(header, 0x38);
    const auto sectionLength = littleEndianAt<quint64>(header, 0x40);
    const auto directoryOffset = littleEndianAt<quint64>(header, 0x48);
    const auto directoryLength = littleEndianAt<quint64>(header, 0x50);
    const auto fileSize = static_cast<quint64>(size);
    if (sectionLength < 16 || sectionOffset > fileSize ||
        sectionLength > fileSize - sectionOffset || directoryOffset > fileSize ||
        directoryLength > fileSize - directoryOffset)
        return false;
    // The first header section records the length of the whole file.
    if (!file.seek(static_cast<qint64>(sectionOffset)))
        return false;
    const QByteArray section = file.read(16);
    return section.size() == 16 && littleEndianAt<quint64>(section, 8) <= fileSize;
}

// A private copy of the file in memory that nobody can change any more, so that what the check
// below read is what the viewer reads later. -1 when the file is larger than any help file or
// cannot be read to its end.
int sealedCopy(QFile& file)
{
    if (file.size() > maximumObjectSize || !file.seek(0))
        return -1;
    const int copy = ::memfd_create("chiffrolan-hilfe", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0)
        return -1;
    const QByteArray bytes = file.readAll();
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
    if (bytes.size() != file.size() ||
        ::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(copy);
        return -1;
    }
    return copy;
}

int readWholeObject(chmFile* handle, chmUnitInfo* unit, void* /*context*/)
{
    chmUnitInfo again{};
    chm_resolve_object(handle, unit->path, &again);
    if (unit->length > static_cast<LONGUINT64>(maximumObjectSize))
        return CHM_ENUMERATOR_CONTINUE; // never read by the viewer either
    unsigned char buffer[64 * 1024];
    for (LONGUINT64 at = 0; at < unit->length; at += sizeof buffer) {
        const LONGINT64 wanted =
            static_cast<LONGINT64>(std::min<LONGUINT64>(sizeof buffer, unit->length - at));
        if (chm_retrieve_object(handle, unit, buffer, at, wanted) != wanted)
            break;
    }
    return CHM_ENUMERATOR_CONTINUE;
}

// chmlib trusts the inner structure of a help file: a damaged directory or compression table
// makes it divide by zero or read out of bounds and end the program. So a child process first
// opens the file and reads every object it lists, and the internal objects the viewer reads
// first; a file that the child does not survive, or that takes it longer than a few seconds
// (the child restores the default action of the alarm, whatever handler the process set),
// is no help file.
bool chmlibReadsEverything(const QByteArray& path)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
            std::signal(signal, SIG_DFL);
        ::alarm(5);
        chmFile* handle = chm_open(path.constData());
        if (!handle)
            ::_exit(1);
        chm_enumerate(handle, CHM_ENUMERATE_ALL, readWholeObject, nullptr);
        for (const char* name : {"/#SYSTEM", "/#IVB", "/#STRINGS"}) {
            chmUnitInfo unit{};
            if (chm_resolve_object(handle, name, &unit) == CHM_RESOLVE_SUCCESS)
                readWholeObject(handle, &unit, nullptr);
        }
        chm_close(handle);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString textAt(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset >= bytes.size())
        return {};
    const qsizetype end = bytes.indexOf('\0', offset);
    return QString::fromUtf8(bytes.mid(offset, end < 0 ? -1 : end - offset));
}

int collectObject(chmFile* /*handle*/, chmUnitInfo* unit, void* context)
{
    auto* byPath = static_cast<QHash<QString, chmUnitInfo>*>(context);
    byPath->insert(QString::fromUtf8(unit->path).toLower(), *unit);
    return CHM_ENUMERATOR_CONTINUE;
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
    if (!hasCompleteHeader(file)) {
        m_status = Status::NotChm;
        return;
    }
    m_copy = sealedCopy(file);
    if (m_copy < 0) {
        m_status = Status::NotChm;
        return;
    }
    const QByteArray copyPath = "/proc/self/fd/" + QByteArray::number(m_copy);
    if (!chmlibReadsEverything(copyPath)) {
        m_status = Status::NotChm;
        return;
    }
    m_handle = chm_open(copyPath.constData());
    m_status = m_handle ? Status::Open : Status::NotChm;
    if (m_handle) {
        m_objects = std::make_unique<Objects>();
        chm_enumerate(m_handle, CHM_ENUMERATE_ALL, collectObject, &m_objects->byPath);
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

} // namespace platform
