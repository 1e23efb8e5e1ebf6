#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace testing {

// Runs `check` without root's rights, so that permission bits apply, and returns its result: on a
// thread of its own that acts as the user "nobody" (254 if it could not give up root's rights,
// 255 if the check threw). Run directly when not root. The check shares the process's memory.
int runUnprivileged(const std::function<int()>& check);

// Makes a folder (and its files) usable by the unprivileged child.
void openToEveryone(const QString& path, int mode);

// While it lives, the process acts as the user "nobody" (its effective ids only), so that the
// permission bits apply although the tests run as root; the windows stay in this process. Does
// nothing when the process is not root: the bits apply already.
class ActingAsNobody
{
public:
    static constexpr uid_t Nobody = 65534;

    ActingAsNobody();
    ~ActingAsNobody();
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

    // False when the process is root and could not give up its rights.
    bool ok() const;

private:
    std::vector<gid_t> m_groups;
    bool m_active = false;
};

// While it lives, no file can grow beyond `bytes`: a write past it fails (as on a full disk).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldSoft;
    void (*m_oldHandler)(int);
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace testing
