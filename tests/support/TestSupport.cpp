#include "support/TestSupport.h"

#include <QFile>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace testing {

int runUnprivileged(const std::function<int()>& check)
{
    if (geteuid() != 0)
        return check();
    // Linux keeps the credentials of each thread apart: the raw system calls change those of the
    // calling thread alone, where glibc's wrappers would change every thread of the process. So a
    // thread of its own gives up root's rights for good and ends with the check; the rest of the
    // process keeps them.
    int result = 255;
    std::thread unprivileged([&check, &result] {
        constexpr long nobody = 65534;
        if (syscall(SYS_setgroups, 0, nullptr) != 0 ||
            syscall(SYS_setresgid, nobody, nobody, nobody) != 0 ||
            syscall(SYS_setresuid, nobody, nobody, nobody) != 0) {
            result = 254;
            return;
        }
        try {
            result = check();
        } catch (...) {
            result = 255;
        }
    });
    unprivileged.join();
    return result;
}

ActingAsNobody::ActingAsNobody()
{
    if (::geteuid() != 0)
        return;
    m_groups.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
    m_groups.resize(static_cast<std::size_t>(::getgroups(int(m_groups.size()), m_groups.data())));
    m_active = ::setgroups(0, nullptr) == 0 && ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
}

ActingAsNobody::~ActingAsNobody()
{
    if (::geteuid() == Nobody && ::seteuid(0) == 0) {
        ::setegid(0);
        ::setgroups(m_groups.size(), m_groups.data());
    }
}

bool ActingAsNobody::ok() const
{
    return m_active || ::geteuid() != 0;
}

void openToEveryone(const QString& path, int mode)
{
    ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode));
}

FileSizeLimit::FileSizeLimit(long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
    // A write past the limit fails with EFBIG instead of ending the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_oldSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace testing
