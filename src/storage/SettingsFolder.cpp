#include "storage/SettingsFolder.h"

#include "storage/FilePermissions.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

namespace {

// The folder name under the user's configuration folder.
constexpr char ProgramFolderName[] = "chiffrolan";

bool isAbsolute(const QString& path)
{
    return path.startsWith(u'/');
}

// The path with a single trailing '/'.
QString asFolder(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.endsWith(u'/') ? path : path + u'/';
}

// The home folder from the user database, for a process started without HOME.
QString homeFromUserDatabase()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

// A folder just made, as root, under a user's home goes to the home's owner: to the owner of the
// folder it was made in. Opened without following a link, so that nothing but the new folder (or
// what stands in its place now) can change hands.
void giveMadeFolderToItsParentsOwner(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    giveToFolderOwner(
        fd, QFile::decodeName(folder.left(std::max<qsizetype>(folder.lastIndexOf('/'), 1))));
    ::close(fd);
}

} // namespace

bool canCreateFilesIn(const QString& folder)
{
    const QString base =
        asFolder(folder) + QStringLiteral(".chiffrolan-schreibprobe-%1-").arg(::getpid());
    // O_EXCL: the probe never opens, and so never removes, a file that was there before. Another
    // name is tried when one is taken.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray probe =
            QFile::encodeName(base + QString::number(QRandomGenerator::global()->generate64(), 16));
        const int fd =
            ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

QString userSettingsFolder(const QProcessEnvironment& environment)
{
    const QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (isAbsolute(configHome))
        return asFolder(configHome) + QLatin1String(ProgramFolderName) + u'/';

    QString home = environment.value(QStringLiteral("HOME"));
    if (!isAbsolute(home))
        home = homeFromUserDatabase();
    if (!isAbsolute(home))
        return {};
    return asFolder(home) + QStringLiteral(".config/") + QLatin1String(ProgramFolderName) + u'/';
}

QString chooseSettingsFolder(const QString& programFolder, const QProcessEnvironment& environment)
{
    if (!programFolder.startsWith(QStringLiteral("/usr/")) && canCreateFilesIn(programFolder))
        return programFolder;
    const QString own = userSettingsFolder(environment);
    return own.isEmpty() ? programFolder : own;
}

QStringList alphabetFolders(const QString& programFolder, const QString& settingsFolder)
{
    if (settingsFolder == programFolder)
        return {programFolder};
    return {settingsFolder, programFolder};
}

bool makeSettingsFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(asFolder(folder));
    // Each folder on the way down, from the first below the root to the last: one that exists is
    // left as it is, whatever its mode.
    for (qsizetype end = path.indexOf('/', 1); end >= 0; end = path.indexOf('/', end + 1)) {
        const QByteArray part = path.left(end);
        if (::mkdir(part.constData(), 0700) == 0)
            giveMadeFolderToItsParentsOwner(part);
        else if (errno != EEXIST)
            return false;
    }
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace storage
