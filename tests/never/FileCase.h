#pragma once

// What the never tier's file tests share: a file made as a row describes it (its folder's owner,
// group and mode, its own, an access control list, an extended attribute), everything about it
// that a save must keep, and the three faces that save it: the window's style file and settings
// record, and the command's output file.
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTest>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace filecase {

// Users and groups of every Debian system.
constexpr uid_t Root = 0;
constexpr uid_t Daemon = 1;
constexpr uid_t Bin = 2;
constexpr uid_t Nobody = 65534; // group: nogroup, the same number

enum class Face {
    StyleFile,      // the window's style save, over an existing file
    SettingsRecord, // the window's settings record save
    Command,        // chiffrolan-cli -o
};

inline const char* faceName(Face face)
{
    switch (face) {
    case Face::StyleFile:
        return "window, style file";
    case Face::SettingsRecord:
        return "window, settings record";
    case Face::Command:
        return "command, -o";
    }
    return "";
}

inline QString fileName(Face face)
{
    switch (face) {
    case Face::StyleFile:
        return QStringLiteral("Styledat.txt");
    case Face::SettingsRecord:
        return QStringLiteral("Einst.Dat");
    case Face::Command:
        return QStringLiteral("brief.zk");
    }
    return {};
}

// What a file holds before a save: a content of the file's own kind.
inline QByteArray oldContent(Face face)
{
    return face == Face::SettingsRecord ? QByteArray(1960, 'x') : QByteArray("Luna");
}

// Everything about a file that a save must keep: owner, group, mode and every extended
// attribute, the access control list among them, by their bytes.
struct Rights
{
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;
    QMap<QByteArray, QByteArray> extended;
    bool operator==(const Rights&) const = default;
};

inline Rights rightsOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    Rights rights;
    if (::lstat(name.constData(), &info) != 0)
        return rights;
    rights = {info.st_uid, info.st_gid, mode_t(info.st_mode & 07777), {}};
    QByteArray names(65536, '\0');
    const ssize_t size = ::llistxattr(name.constData(), names.data(), std::size_t(names.size()));
    names.truncate(size > 0 ? size : 0);
    for (const QByteArray& attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::lgetxattr(name.constData(), attribute.constData(), value.data(),
                                        std::size_t(value.size()));
        value.truncate(got > 0 ? got : 0);
        rights.extended.insert(attribute, value);
    }
    return rights;
}

inline QString describe(const Rights& rights)
{
    QStringList extended;
    for (auto it = rights.extended.begin(); it != rights.extended.end(); ++it)
        extended << QString::fromLatin1(it.key()) + u'=' + QString::fromLatin1(it.value().toHex());
    return QStringLiteral("%1:%2 mode %3 [%4]")
        .arg(rights.user)
        .arg(rights.group)
        .arg(rights.mode, 4, 8, QLatin1Char('0'))
        .arg(extended.join(QStringLiteral(", ")));
}

// A tool of Debian's acl package, which the tests need (scripts/setup.sh installs it).
inline bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A folder and a file in it, as a row describes them.
struct Layout
{
    uid_t folderUser = Root;
    gid_t folderGroup = Root;
    mode_t folderMode = 0777; // with S_ISGID or S_ISVTX where the row needs them
    QString folderDefaultAcl; // setfacl -d -m, or empty
    uid_t fileUser = Nobody;
    gid_t fileGroup = Nobody;
    mode_t fileMode = 0640;
    QString fileAcl; // setfacl -m, or empty
    bool extendedAttribute = false;

    // Makes the folder and the file; false (with a test failure) when a step fails.
    bool make(const QString& folder, const QString& file, const QByteArray& content) const
    {
        const QByteArray folderName = QFile::encodeName(folder);
        const QByteArray name = QFile::encodeName(file);
        if (!QDir().mkpath(folder) || ::chown(folderName.constData(), folderUser, folderGroup) ||
            ::chmod(folderName.constData(), folderMode))
            return false;
        if (!folderDefaultAcl.isEmpty() &&
            !run(QStringLiteral("setfacl"),
                 {QStringLiteral("-d"), QStringLiteral("-m"), folderDefaultAcl, folder}))
            return false;
        testing::writeFile(file, content);
        if (::chown(name.constData(), fileUser, fileGroup) || ::chmod(name.constData(), fileMode))
            return false;
        // An inherited list goes: the file has only what the row gives it.
        if (!folderDefaultAcl.isEmpty() &&
            !run(QStringLiteral("setfacl"), {QStringLiteral("-b"), file}))
            return false;
        if (!fileAcl.isEmpty() &&
            !run(QStringLiteral("setfacl"), {QStringLiteral("-m"), fileAcl, file}))
            return false;
        return !extendedAttribute ||
               ::setxattr(name.constData(), "user.chiffrolan.herkunft", "Test", 4, 0) == 0;
    }
};

} // namespace filecase

Q_DECLARE_METATYPE(filecase::Face)
Q_DECLARE_METATYPE(filecase::Layout)

namespace QTest {
template <> inline char* toString(const filecase::Rights& rights)
{
    return qstrdup(qPrintable(filecase::describe(rights)));
}
} // namespace QTest
