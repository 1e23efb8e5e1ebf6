#include "desktop/SecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace desktop {

namespace {

// Clipboard managers that keep a history leave out what carries this mark.
const QString SecretHint = QStringLiteral("x-kde-passwordManagerHint");

QMimeData* markedText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(SecretHint, QByteArrayLiteral("secret"));
    return data;
}

} // namespace

SecretClipboard::SecretClipboard(std::chrono::milliseconds lifetime, SelectionRule rule,
                                 QObject* parent)
    : QObject(parent), m_rule(rule)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(lifetime);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::clearSecret);
    // Before the program ends, and so before the desktop's clipboard manager is handed what the
    // program leaves on the clipboard. This is the last chance, so the rule does not wait here.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SecretClipboard::takeOffNow);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &SecretClipboard::applicationStateChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &SecretClipboard::clipboardChanged);
}

SecretClipboard::~SecretClipboard()
{
    takeOffNow();
}

void SecretClipboard::copy(const QString& secret)
{
    QMimeData* data = markedText(secret);
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it from here
    m_copied = data;
    setClearPending(false);
    m_timer.start();
}

bool SecretClipboard::holdsSecret() const
{
    return m_copied && QGuiApplication::clipboard()->mimeData() == m_copied.data();
}

void SecretClipboard::clearSecret()
{
    m_timer.stop();
    if (m_rule == SelectionRule::WhileActive && holdsSecret() &&
        QGuiApplication::applicationState() != Qt::ApplicationActive) {
        // Trying now would only drop the program's marked copy: the compositor would refuse the
        // empty text and offer its own copy of the password, without the mark.
        setClearPending(true);
        return;
    }
    takeOffNow();
}

bool SecretClipboard::clearPending() const
{
    return m_clearPending;
}

std::chrono::milliseconds SecretClipboard::lifetimeInForce()
{
    bool valid = false;
    const qint64 shortened =
        qEnvironmentVariable("CHIFFROLAN_SECRET_LIFETIME_MS").toLongLong(&valid);
    if (!valid || shortened < 1 || shortened > DefaultLifetime.count())
        return DefaultLifetime;
    return std::chrono::milliseconds(shortened);
}

void SecretClipboard::takeOffNow()
{
    m_timer.stop();
    if (holdsSecret())
        QGuiApplication::clipboard()->setMimeData(markedText(QString()));
    m_copied = nullptr;
    setClearPending(false);
}

void SecretClipboard::setClearPending(bool pending)
{
    if (pending == m_clearPending)
        return;
    m_clearPending = pending;
    emit clearPendingChanged(pending);
}

void SecretClipboard::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_clearPending && state == Qt::ApplicationActive)
        clearSecret();
}

// Something else was copied meanwhile: nothing of the secret is left to clear.
void SecretClipboard::clipboardChanged()
{
    if (m_clearPending && !holdsSecret())
        takeOffNow();
}

} // namespace desktop
