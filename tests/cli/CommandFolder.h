#pragma once

// A temporary program folder with its own copy of chiffrolan-cli, and the command run in it as a
// process, for the command's tests.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace clitest {

struct Result
{
    int status = -1; // the exit status; -1 when a signal ended the command
    QByteArray out;
    QString err;
};

inline QByteArray utf8(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text)).toUtf8();
}

// What the command writes for the lines of a whole text: each ends with a line feed.
inline QByteArray asLines(std::u16string_view joined)
{
    // The window's form ends with a line break only where its last line is empty.
    return joined.empty() || joined.ends_with(u'\n') ? utf8(joined) : utf8(joined) + '\n';
}

class CommandFolder
{
public:
    CommandFolder()
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_cli = path(QStringLiteral("chiffrolan-cli"));
        m_valid = m_dir.isValid() && QFile::copy(QStringLiteral(CHIFFROLAN_CLI), m_cli);
    }

    bool isValid() const { return m_valid; }
    QString cli() const { return m_cli; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // A file whose first line is the password.
    QString passwordFile(const QByteArray& password) const
    {
        const QString file =
            path(QStringLiteral("passwort-%1").arg(QString::number(qHash(password))));
        testing::writeFile(file, password + '\n');
        return file;
    }

    // Runs the command (or `program`) without a controlling terminal, so that it cannot ask for a
    // password; `prepare` may set up the process further before it starts.
    Result run(const QStringList& arguments, const QByteArray& input = {},
               const QString& program = {},
               const std::function<void(QProcess&)>& prepare = {}) const
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setChildProcessModifier([] { ::setsid(); });
        if (prepare)
            prepare(process);
        process.start(program.isEmpty() ? m_cli : program, arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        Result result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Temporary output files left in the folder (or in `folder`).
    QStringList leftovers(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? m_dir.path() : folder)
            .entryList({QStringLiteral(".*.chiffrolan-??????")}, QDir::Files | QDir::Hidden);
    }

    // Whether the process holds a new file without a name in the folder (or in `folder`): the
    // output file's replacement while it is written.
    static bool writesUnnamedFileIn(qint64 pid, const QString& folder)
    {
        // Read by hand: Qt lists a descriptor's link to a file without a name as nothing.
        const QByteArray fds = QByteArray("/proc/") + QByteArray::number(pid) + "/fd";
        const QByteArray unnamed = QFile::encodeName(folder) + "/#";
        DIR* dir = ::opendir(fds.constData());
        if (!dir)
            return false;
        bool found = false;
        while (const dirent* entry = ::readdir(dir)) {
            char target[4096];
            const ssize_t length =
                ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1);
            if (length <= 0)
                continue;
            const QByteArray link(target, length);
            found = found || (link.startsWith(unnamed) && link.endsWith(" (deleted)"));
        }
        ::closedir(dir);
        return found;
    }
    bool writesUnnamedFile(qint64 pid) const { return writesUnnamedFileIn(pid, m_dir.path()); }

private:
    QTemporaryDir m_dir;
    QString m_cli;
    bool m_valid = false;
};

} // namespace clitest
