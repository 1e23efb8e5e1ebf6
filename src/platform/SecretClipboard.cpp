#include "platform/SecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

SecretClipboard::SecretClipboard(std::chrono::milliseconds lifetime, QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(lifetime);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::clearSecret);
    // Before the program ends, and so before the desktop's clipboard manager is handed what the
    // program leaves on the clipboard.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SecretClipboard::clearSecret);
}

SecretClipboard::~SecretClipboard()
{
    clearSecret();
}

void SecretClipboard::copy(const QString& secret)
{
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it from here
    m_copied = data;
    m_timer.start();
}

bool SecretClipboard::holdsSecret() const
{
    return m_copied && QGuiApplication::clipboard()->mimeData() == m_copied.data();
}

void SecretClipboard::clearSecret()
{
    m_timer.stop();
    if (holdsSecret())
        QGuiApplication::clipboard()->clear();
    m_copied = nullptr;
}

} // namespace platform
