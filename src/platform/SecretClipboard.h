#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

namespace platform {

// Puts a secret such as a password on the clipboard the way password managers do: marked for
// clipboard managers (x-kde-passwordManagerHint = secret), so that they keep no copy in their
// history, and taken off the clipboard again after a while and when the program ends. Only the
// secret itself is ever taken off: whatever the user copied since, here or in another program,
// stays.
class SecretClipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultLifetime{10'000};

    explicit SecretClipboard(std::chrono::milliseconds lifetime = DefaultLifetime,
                             QObject* parent = nullptr);
    ~SecretClipboard() override;

    // Replaces the clipboard's content with the secret as plain text; a secret copied before is
    // replaced, and the time starts anew.
    void copy(const QString& secret);
    // Whether the clipboard still holds the secret this object put there.
    bool holdsSecret() const;
    // Takes the secret off the clipboard if it is still there.
    void clearSecret();

private:
    QPointer<QMimeData> m_copied; // gone as soon as anything else is copied
    QTimer m_timer;
};

} // namespace platform
