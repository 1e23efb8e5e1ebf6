#pragma once

// A program run on a pseudo-terminal of its own, as a user at a terminal runs it: the test types
// keys into it (Ctrl+C, Ctrl+Z and the like become signals, as at a real terminal), reads what it
// shows, and looks at the terminal's settings, also after the program has ended.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace clitest {

class Terminal
{
public:
    // Starts `program` (an absolute path) with `arguments` in `folder`, with only `environment`.
    Terminal(const QString& folder, const QString& program, const QStringList& arguments,
             const QStringList& environment)
    {
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return;
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
        // Everything the child needs is made before fork: after it, only system calls.
        const std::string path = program.toStdString();
        const std::string where = folder.toStdString();
        std::vector<std::string> strings{path};
        for (const QString& argument : arguments)
            strings.push_back(argument.toStdString());
        const std::size_t argumentCount = strings.size();
        for (const QString& variable : environment)
            strings.push_back(variable.toStdString());
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::size_t i = 0; i < strings.size(); ++i)
            (i < argumentCount ? argv : envp).push_back(strings[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const rlimit noCore{0, 0};

        m_pid = ::fork();
        if (m_pid == 0) {
            // A session of its own with the terminal as its controlling terminal, as a login has.
            ::setsid();
            ::ioctl(m_slave, TIOCSCTTY, 0);
            ::dup2(m_slave, 0);
            ::dup2(m_slave, 1);
            ::dup2(m_slave, 2);
            ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT leaves no core file
            if (::chdir(where.c_str()) == 0)
                ::execve(path.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }

    ~Terminal()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    void type(const QByteArray& keys)
    {
        [[maybe_unused]] const ssize_t written = ::write(m_master, keys.constData(), keys.size());
    }

    // Waits until `text` shows after what earlier waits found; false after `ms` without it.
    bool waitFor(const QByteArray& text, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const qsizetype found = m_screen.indexOf(text, m_seen);
            if (found >= 0) {
                m_seen = found + text.size();
                return true;
            }
            const qint64 left = ms - timer.elapsed();
            if (left <= 0 || !readFor(int(left)))
                return false;
        }
    }

    // All the program has shown so far.
    QByteArray screen()
    {
        while (readFor(0)) {
        }
        return m_screen;
    }

    bool echoOn() const
    {
        termios settings{};
        return ::tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    // Waits for the program's end: its exit status, 128 + the signal that ended it, or -1 when it
    // is still running after `ms`.
    int wait(int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_ended) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (timer.elapsed() > ms)
                return -1;
            readFor(20);
        }
        return m_status;
    }

private:
    // Reads what the terminal shows within `ms`; false when nothing came.
    bool readFor(int ms)
    {
        pollfd ready{m_master, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_screen.append(buffer, got);
        return true;
    }

    int m_master = -1;
    int m_slave = -1; // kept open, so that the settings can be read after the program has ended
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    QByteArray m_screen;
    qsizetype m_seen = 0;
};

} // namespace clitest
