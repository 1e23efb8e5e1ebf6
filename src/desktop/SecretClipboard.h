#pragma once

#include "desktop/DisplayPlatform.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

namespace desktop {

// Puts a secret such as a password on the clipboard the way password managers do: marked for
// clipboard managers (x-kde-passwordManagerHint = secret), so that they keep no copy in their
// history, and taken off the clipboard again after a while and when the program ends. Only the
// secret itself is ever taken off: whatever the user copied since, here or in another program,
// stays.
//
// Taking it off means putting an empty text in its place: GNOME's compositor and weston keep a copy
// of whatever was last on the clipboard and offer that copy again, without the mark, as soon as the
// clipboard is emptied. Where the platform lets the program change the
// clipboard only while one of its windows is active (SelectionRule::WhileActive) and none is, the
// secret stays until a window of the program is activated again; meanwhile the clear is pending.
class SecretClipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultLifetime{10'000};

    explicit SecretClipboard(std::chrono::milliseconds lifetime = lifetimeInForce(),
                             SelectionRule rule = selectionRuleInForce(),
                             QObject* parent = nullptr);
    ~SecretClipboard() override;

    // Replaces the clipboard's content with the secret as plain text; a secret copied before is
    // replaced, and the time starts anew.
    void copy(const QString& secret);
    // Whether the clipboard still holds the secret this object put there.
    bool holdsSecret() const;
    // Takes the secret off the clipboard if it is still there, or, where the rule does not allow
    // it now, as soon as it does.
    void clearSecret();
    // Whether the secret's time is up but the secret may still be on the clipboard.
    bool clearPending() const;

    // How long a copied secret stays: DefaultLifetime. The tests that drive the built program
    // shorten it through CHIFFROLAN_SECRET_LIFETIME_MS (whole milliseconds from 1); nothing makes
    // it longer.
    static std::chrono::milliseconds lifetimeInForce();

signals:
    void clearPendingChanged(bool pending);

private:
    void takeOffNow();
    void setClearPending(bool pending);
    void applicationStateChanged(Qt::ApplicationState state);
    void clipboardChanged();

    QPointer<QMimeData> m_copied; // gone as soon as anything else is copied
    QTimer m_timer;
    SelectionRule m_rule;
    bool m_clearPending = false;
};

} // namespace desktop
