#include "storage/FileReplacement.h"

#include "storage/FilePermissions.h"
#include "storage/UnnamedFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {
namespace {

// As many links in a row as the system itself follows before it reports a loop.
constexpr int MaxLinks = 40;
// What the temporary name adds to the file's name: "." before it, this and six characters after.
constexpr char TemporaryMark[] = ".chiffrolan-";
constexpr std::size_t RandomLength = 6;
// Content written in place waits in memory up to this size, beyond it in an unnamed file.
constexpr qsizetype SpoolInMemory = 1 << 20;

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno;
        if (done == 0)
            return ENOSPC; // no room, and no reason given
        data += done;
        size -= std::size_t(done);
    }
    return 0;
}

int writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t done = ::pwrite(fd, data, size, off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno;
        if (done == 0)
            return ENOSPC;
        data += done;
        size -= std::size_t(done);
        offset += std::uint64_t(done);
    }
    return 0;
}

bool isRandomCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// "." + the name + ".chiffrolan-" + six letters or digits, the name cut (at a whole UTF-8
// character) so that the whole fits every name the folder takes.
std::string temporaryName(int folder, const std::string& name)
{
    long longest = ::fpathconf(folder, _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const std::size_t room = std::size_t(longest) - 1 - (sizeof TemporaryMark - 1) - RandomLength;
    std::size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    static constexpr char Characters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string random;
    for (std::size_t i = 0; i < RandomLength; ++i)
        random += Characters[QRandomGenerator::system()->bounded(int(sizeof Characters - 1))];
    return "." + name.substr(0, kept) + TemporaryMark + random;
}

} // namespace

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int endOfLinks(const std::string& path, std::string& end)
{
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info = {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            end = current;
            return 0;
        }
        if (links == MaxLinks)
            return ELOOP;
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return errno;
        const std::string next(target.data(), std::size_t(length));
        current = next.starts_with('/') ? next : folderOf(current) + '/' + next;
    }
}

FileReplacement::FileReplacement(std::string path, Options options)
    : m_path(std::move(path)), m_options(options)
{
}

FileReplacement::FileReplacement(const QString& path, Options options)
    : FileReplacement(QFile::encodeName(path).toStdString(), options)
{
}

FileReplacement::~FileReplacement()
{
    abandon();
}

int FileReplacement::open()
{
    abandon();
    const int error = prepare();
    if (error != 0)
        abandon();
    return error;
}

int FileReplacement::prepare()
{
    std::string target;
    if (const int error = endOfLinks(m_path, target))
        return error;
    m_name = nameOf(target);
    if (m_name.empty() || m_name == "." || m_name == "..")
        return EISDIR;
    m_folderPath = folderOf(target);
    m_folder = ::open(m_folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat folder = {};
    if (m_folder < 0 || ::fstat(m_folder, &folder) != 0)
        return errno;

    // The check neither creates nor truncates, and does not wait for a FIFO's reader.
    m_existing =
        ::openat(m_folder, m_name.c_str(),
                 m_options.existingAccess | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (m_existing < 0) {
        if (errno != ENOENT)
            return errno;
        m_way = Way::NewFile;
        // A new file is made as any other: with the permissions the user's umask leaves.
        if (const int error = makeNewFile(0666))
            return error;
        giveToFolderOwner(m_fd, folder);
        return 0;
    }
    struct stat old = {};
    if (::fstat(m_existing, &old) != 0)
        return errno;
    if (isReadOnly(old.st_mode))
        return EACCES;
    m_way = Way::Replace;
    if (!S_ISREG(old.st_mode)) {
        // Something other than a file in the file's place is never written into: a new file takes
        // its place, as any new file.
        closeQuietly(m_existing);
        return makeNewFile(0666);
    }

    // A sticky folder lets only the file's or the folder's owner (or root) rename over the file.
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && user != 0 && old.st_uid != user && folder.st_uid != user)
        return notReplaceable(EPERM);
    FileAttributes attributes;
    if (const int error = readAttributes(m_existing, attributes))
        return notReplaceable(error);
    if (const int error = makeNewFile(0600)) {
        const bool folderRefuses = error == EACCES || error == EPERM || error == EROFS;
        return folderRefuses ? notReplaceable(error) : error;
    }
    if (const int error = giveAttributes(m_fd, attributes))
        return notReplaceable(error);
    return 0;
}

int FileReplacement::makeNewFile(mode_t mode)
{
    if (!m_options.namedNewFile) {
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    // The file system has no unnamed files: a name of the program's own pattern, never taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(m_folder, m_name);
        m_fd = ::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
        if (m_fd >= 0) {
            m_temporaryName = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int FileReplacement::notReplaceable(int reason)
{
    closeQuietly(m_fd);
    if (!m_temporaryName.empty())
        ::unlinkat(m_folder, m_temporaryName.c_str(), 0);
    m_temporaryName.clear();
    if (m_options.otherwise != Otherwise::WriteInPlace)
        return reason;
    m_way = Way::InPlace;
    return 0;
}

std::string FileReplacement::temporaryPath() const
{
    return m_temporaryName.empty() ? std::string() : m_folderPath + '/' + m_temporaryName;
}

int FileReplacement::write(const char* data, std::size_t size)
{
    switch (m_way) {
    case Way::None:
        return EBADF;
    case Way::InPlace:
        return spool(data, size);
    case Way::NewFile:
    case Way::Replace:
        break;
    }
    return writeAll(m_fd, data, size);
}

int FileReplacement::spool(const char* data, std::size_t size)
{
    m_spoolFolder.clear();
    if (m_spoolFd < 0 && m_spoolMemory.size() + qsizetype(size) <= SpoolInMemory) {
        m_spoolMemory.append(data, qsizetype(size));
        m_spoolSize += size;
        return 0;
    }
    if (m_spoolFd < 0) {
        // Beyond what memory should hold: an unnamed file in the folder for temporary files.
        const std::string spoolFolder = temporaryFolder();
        m_spoolFd = openUnnamedFile(spoolFolder);
        if (m_spoolFd < 0) {
            m_spoolFolder = spoolFolder;
            return errno;
        }
        m_spoolFolder = spoolFolder;
        if (const int error =
                writeAll(m_spoolFd, m_spoolMemory.constData(), std::size_t(m_spoolMemory.size())))
            return error;
        m_spoolMemory.clear();
    }
    if (const int error = writeAll(m_spoolFd, data, size))
        return error;
    m_spoolFolder.clear();
    m_spoolSize += size;
    return 0;
}

int FileReplacement::commit(QByteArrayView bytes)
{
    if (const int error = write(bytes.data(), std::size_t(bytes.size()))) {
        abandon();
        return error;
    }
    return commit();
}

int FileReplacement::linkUnder(const std::string& name)
{
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", m_fd);
    if (::linkat(AT_FDCWD, proc, m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // Without /proc: the system's own way, which it allows only to a privileged process.
    if (::linkat(m_fd, "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

int FileReplacement::commit()
{
    if (m_way == Way::None)
        return EBADF;
    if (m_way == Way::InPlace) {
        const int error = commitInPlace();
        abandon();
        return error;
    }
    if (::fsync(m_fd) != 0) {
        const int error = errno;
        abandon();
        return error;
    }
    int error = 0;
    if (!m_temporaryName.empty()) // a file system without unnamed files
        error = ::renameat(m_folder, m_temporaryName.c_str(), m_folder, m_name.c_str()) == 0
                    ? 0
                    : errno;
    else if (m_way == Way::NewFile)
        // A new file gets its name at once: it appears whole or not at all.
        error = linkUnder(m_name);
    if (m_temporaryName.empty() && (m_way == Way::Replace || error == EEXIST))
        // A file cannot be linked over another: it gets a temporary name for the rename, which
        // replaces the old file (or one made under the name meanwhile) in one step.
        error = linkAndRename();
    if (error == 0) {
        m_temporaryName.clear();
        closeQuietly(m_fd);
        // The new name lasts once the folder is on the disk as well.
        const int folder = ::open(m_folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            if (::fsync(folder) != 0) {
                // The rename is made; only its way to the disk is left to the system.
            }
            ::close(folder);
        }
    }
    abandon();
    return error;
}

int FileReplacement::linkAndRename()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(m_folder, m_name);
        if (const int error = linkUnder(name)) {
            if (error == EEXIST)
                continue;
            return error;
        }
        m_temporaryName = name; // removed by abandon() should the rename fail
        return ::renameat(m_folder, name.c_str(), m_folder, m_name.c_str()) == 0 ? 0 : errno;
    }
    return EEXIST;
}

int FileReplacement::commitInPlace()
{
    struct stat old = {};
    if (::fstat(m_existing, &old) != 0)
        return errno;
    // The room first: a full disk or a file size limit refuses the write before a byte is written.
    if (m_spoolSize > std::uint64_t(old.st_size)) {
        if (const int error = ::posix_fallocate(m_existing, old.st_size,
                                                off_t(m_spoolSize - std::uint64_t(old.st_size)))) {
            // A failed allocation may have grown the file on the way; it goes back to its old
            // size. Where even that fails, the file is no longer as it was, and that is the
            // failure to report.
            return ::ftruncate(m_existing, old.st_size) == 0 ? error : errno;
        }
    }
    if (m_spoolFd < 0) {
        if (const int error = writeAllAt(m_existing, m_spoolMemory.constData(),
                                         std::size_t(m_spoolMemory.size()), 0))
            return error;
    } else {
        std::vector<char> buffer(static_cast<std::size_t>(SpoolInMemory));
        for (std::uint64_t done = 0; done < m_spoolSize;) {
            const ssize_t got = ::pread(m_spoolFd, buffer.data(), buffer.size(), off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0 ? EIO : errno;
            if (const int error = writeAllAt(m_existing, buffer.data(), std::size_t(got), done))
                return error;
            done += std::uint64_t(got);
        }
    }
    if (::ftruncate(m_existing, off_t(m_spoolSize)) != 0 || ::fsync(m_existing) != 0)
        return errno;
    return 0;
}

void FileReplacement::abandon()
{
    closeQuietly(m_fd);
    if (!m_temporaryName.empty() && m_folder >= 0)
        ::unlinkat(m_folder, m_temporaryName.c_str(), 0);
    m_temporaryName.clear();
    closeQuietly(m_existing);
    closeQuietly(m_folder);
    closeQuietly(m_spoolFd);
    m_spoolMemory.clear();
    m_spoolSize = 0;
    m_way = Way::None;
}

bool isTemporaryNameOf(const QString& fileName, const QString& name)
{
    const QString start = u'.' + name + QLatin1String(TemporaryMark);
    if (fileName.size() != start.size() + qsizetype(RandomLength) || !fileName.startsWith(start))
        return false;
    const QStringView random = QStringView(fileName).mid(start.size());
    return std::all_of(random.begin(), random.end(), isRandomCharacter);
}

void removeLeftovers(const QString& folder, const QStringList& names)
{
    const QDir dir(folder);
    const QStringList hidden =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& fileName : hidden) {
        const bool leftover =
            std::any_of(names.begin(), names.end(),
                        [&fileName](const QString& n) { return isTemporaryNameOf(fileName, n); });
        if (!leftover)
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(fileName));
        struct stat info = {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}

} // namespace storage
