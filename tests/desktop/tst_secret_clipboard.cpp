#include "desktop/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(desktop::SelectionRule)

namespace {

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

// A second program's copy: data the secret's owner did not make.
void copyElsewhere(const QString& text)
{
    clipboard()->setText(text);
}

QByteArray secretHint()
{
    const QMimeData* data = clipboard()->mimeData();
    return data ? data->data(QStringLiteral("x-kde-passwordManagerHint")) : QByteArray();
}

using desktop::SelectionRule;

} // namespace

// A password on the clipboard: marked for clipboard managers, and taken off again, but never
// anything copied after it.
class TestSecretClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { clipboard()->clear(); }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void theSecretIsMarkedForClipboardManagers()
    {
        desktop::SecretClipboard secret(10s);
        secret.copy(QStringLiteral("Ab9:x"));
        const QMimeData* data = clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("Ab9:x"));
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QVERIFY(secret.holdsSecret());
        // An empty password is copied as an empty text, replacing what was there.
        copyElsewhere(QStringLiteral("vorher"));
        secret.copy(QString());
        QCOMPARE(clipboard()->text(), QString());
        QVERIFY(secret.holdsSecret());
    }

    void theSecretGoesAfterItsLifetime()
    {
        desktop::SecretClipboard secret(300ms);
        copyElsewhere(QStringLiteral("vorher"));
        secret.copy(QStringLiteral("geheim"));
        QTest::qWait(150);
        QCOMPARE(clipboard()->text(), QStringLiteral("geheim"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard()->text(), QString(), 1000);
        QVERIFY(!secret.holdsSecret());
        // An empty text in its place, marked too, so that no history keeps an empty entry: a
        // desktop that keeps a copy of the clipboard keeps the empty text, not the secret.
        QCOMPARE(secretHint(), QByteArray("secret"));
        QVERIFY(!secret.clearPending());
    }

    // The cases without an active window come first: offscreen, the application stays active
    // once a window was activated.

    // A text copied while the clear waits stays, and nothing is left waiting.
    void aCopyWhileTheClearWaitsEndsIt()
    {
        desktop::SecretClipboard secret(200ms, SelectionRule::WhileActive);
        secret.copy(QStringLiteral("geheim"));
        QTRY_VERIFY_WITH_TIMEOUT(secret.clearPending(), 1000);
        copyElsewhere(QStringLiteral("später kopiert"));
        QVERIFY(!secret.clearPending());
        QCOMPARE(clipboard()->text(), QStringLiteral("später kopiert"));
    }

    // Where only an active window may change the clipboard, the secret stays while none is, the
    // clear waits for the next activation, and the program is told meanwhile.
    void theClearWaitsForAnActiveWindowWhereTheDesktopWantsOne()
    {
        desktop::SecretClipboard secret(200ms, SelectionRule::WhileActive);
        QSignalSpy pending(&secret, &desktop::SecretClipboard::clearPendingChanged);
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        secret.copy(QStringLiteral("geheim"));
        QTRY_VERIFY_WITH_TIMEOUT(secret.clearPending(), 1000);
        QCOMPARE(pending, QList<QVariantList>{{true}});
        QCOMPARE(clipboard()->text(), QStringLiteral("geheim"));
        QCOMPARE(secretHint(), QByteArray("secret"));

        activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(clipboard()->text(), QString(), 1000);
        QVERIFY(!secret.clearPending());
        QCOMPARE(pending, (QList<QVariantList>{{true}, {false}}));
    }

    // With a window active the clear need not wait.
    void theClearWaitsOnlyWhileNoWindowIsActive()
    {
        activateWindow();
        desktop::SecretClipboard secret(200ms, SelectionRule::WhileActive);
        QSignalSpy pending(&secret, &desktop::SecretClipboard::clearPendingChanged);
        secret.copy(QStringLiteral("geheim"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard()->text(), QString(), 1000);
        QVERIFY(pending.isEmpty());
    }

    // A second copy starts the time anew.
    void aSecondCopyRestartsTheTime()
    {
        desktop::SecretClipboard secret(400ms);
        secret.copy(QStringLiteral("erstes"));
        QTest::qWait(250);
        secret.copy(QStringLiteral("zweites"));
        QTest::qWait(250); // 500 ms after the first copy, 250 after the second
        QCOMPARE(clipboard()->text(), QStringLiteral("zweites"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard()->text(), QString(), 1000);
    }

    // Whatever is copied after the secret stays: a text of another program, or of this one.
    void laterCopiesAreLeftAlone()
    {
        desktop::SecretClipboard secret(200ms);
        secret.copy(QStringLiteral("geheim"));
        copyElsewhere(QStringLiteral("später kopiert"));
        QVERIFY(!secret.holdsSecret());
        QTest::qWait(400);
        QCOMPARE(clipboard()->text(), QStringLiteral("später kopiert"));
        secret.clearSecret();
        QCOMPARE(clipboard()->text(), QStringLiteral("später kopiert"));
    }

    // When the program ends the secret goes, before the desktop takes over the clipboard.
    void theSecretGoesWhenTheProgramEnds()
    {
        desktop::SecretClipboard secret(10s);
        secret.copy(QStringLiteral("geheim"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        QCOMPARE(clipboard()->text(), QString());

        secret.copy(QStringLiteral("geheim"));
        copyElsewhere(QStringLiteral("bleibt"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        QCOMPARE(clipboard()->text(), QStringLiteral("bleibt"));
    }

private:
    void activateWindow()
    {
        m_window = new QWidget;
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    }

    QWidget* m_window = nullptr;
};

QTEST_MAIN(TestSecretClipboard)
#include "tst_secret_clipboard.moc"
