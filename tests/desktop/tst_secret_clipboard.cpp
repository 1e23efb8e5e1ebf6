#include "desktop/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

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

// The clipboard's text when a precise timer started now fires, and what to do then. The timers of
// one thread fire in the order they expire, however late a loaded machine comes to them: a timer
// that expires before the secret's reads what was there before the secret's time was up, one that
// expires after it what its end left.
class TextAt
{
public:
    explicit TextAt(std::chrono::milliseconds after, std::function<void()> then = {})
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this, then] {
            m_text = clipboard()->text();
            if (then)
                then();
        });
        m_timer.start(after);
    }

    bool read() const { return m_text.has_value(); }
    QString text() const { return m_text.value_or(QStringLiteral("(nicht gelesen)")); }

private:
    QTimer m_timer;
    std::optional<QString> m_text;
};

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
        const TextAt halfway(150ms); // started first: it fires before the secret's time is up
        secret.copy(QStringLiteral("geheim"));
        QTRY_COMPARE(clipboard()->text(), QString());
        QVERIFY(halfway.read());
        QCOMPARE(halfway.text(), QStringLiteral("geheim"));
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
        QTRY_VERIFY(secret.clearPending());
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
        QTRY_VERIFY(secret.clearPending());
        QCOMPARE(pending, QList<QVariantList>{{true}});
        QCOMPARE(clipboard()->text(), QStringLiteral("geheim"));
        QCOMPARE(secretHint(), QByteArray("secret"));

        activateWindow();
        QTRY_COMPARE(clipboard()->text(), QString());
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
        QTRY_COMPARE(clipboard()->text(), QString());
        QVERIFY(pending.isEmpty());
    }

    // A second copy starts the time anew.
    void aSecondCopyRestartsTheTime()
    {
        desktop::SecretClipboard secret(400ms);
        // Halfway through the first copy's time (the timer is started first), a second copy; 300
        // ms later the first copy's time is up, the second's is not.
        std::optional<TextAt> pastTheFirst;
        const TextAt halfway(200ms, [&] {
            secret.copy(QStringLiteral("zweites"));
            pastTheFirst.emplace(300ms);
        });
        secret.copy(QStringLiteral("erstes"));
        QTRY_VERIFY(pastTheFirst && pastTheFirst->read());
        QCOMPARE(halfway.text(), QStringLiteral("erstes"));
        QCOMPARE(pastTheFirst->text(), QStringLiteral("zweites"));
        QTRY_COMPARE(clipboard()->text(), QString());
    }

    // Whatever is copied after the secret stays: a text of another program, or of this one.
    void laterCopiesAreLeftAlone()
    {
        desktop::SecretClipboard secret(200ms);
        secret.copy(QStringLiteral("geheim"));
        copyElsewhere(QStringLiteral("später kopiert"));
        QVERIFY(!secret.holdsSecret());
        const TextAt pastTheLifetime(400ms);
        QTRY_VERIFY(pastTheLifetime.read());
        QCOMPARE(pastTheLifetime.text(), QStringLiteral("später kopiert"));
        QCOMPARE(clipboard()->text(), QStringLiteral("später kopiert"));
        secret.clearSecret();
        QCOMPARE(clipboard()->text(), QStringLiteral("später kopiert"));
    }

    // The program's secret stays ten seconds; the tests that drive the built program may shorten
    // the time, and nothing may lengthen it.
    void theLifetimeInForce_data()
    {
        QTest::addColumn<QByteArray>("variable"); // null: not set
        QTest::addColumn<qint64>("milliseconds");
        QTest::newRow("not set") << QByteArray() << qint64(10'000);
        QTest::newRow("shortened") << QByteArray("1500") << qint64(1500);
        QTest::newRow("the shortest") << QByteArray("1") << qint64(1);
        QTest::newRow("as long") << QByteArray("10000") << qint64(10'000);
        QTest::newRow("longer") << QByteArray("10001") << qint64(10'000);
        QTest::newRow("far longer") << QByteArray("99999999999999999999") << qint64(10'000);
        QTest::newRow("none") << QByteArray("0") << qint64(10'000);
        QTest::newRow("negative") << QByteArray("-5") << qint64(10'000);
        QTest::newRow("empty") << QByteArray("") << qint64(10'000);
        QTest::newRow("not a number") << QByteArray("2s") << qint64(10'000);
    }
    void theLifetimeInForce()
    {
        QFETCH(QByteArray, variable);
        QFETCH(qint64, milliseconds);
        const char* name = "CHIFFROLAN_SECRET_LIFETIME_MS";
        if (variable.isNull())
            qunsetenv(name);
        else
            qputenv(name, variable);
        const auto inForce = desktop::SecretClipboard::lifetimeInForce();
        qunsetenv(name);
        QCOMPARE(qint64(inForce.count()), milliseconds);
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
