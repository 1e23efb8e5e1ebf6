#include "platform/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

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

} // namespace

// A password on the clipboard: marked for clipboard managers, and taken off again, but never
// anything copied after it.
class TestSecretClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { clipboard()->clear(); }

    void theSecretIsMarkedForClipboardManagers()
    {
        platform::SecretClipboard secret(10s);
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
        platform::SecretClipboard secret(300ms);
        copyElsewhere(QStringLiteral("vorher"));
        secret.copy(QStringLiteral("geheim"));
        QTest::qWait(150);
        QCOMPARE(clipboard()->text(), QStringLiteral("geheim"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard()->text(), QString(), 1000);
        QVERIFY(!secret.holdsSecret());
    }

    // A second copy starts the time anew.
    void aSecondCopyRestartsTheTime()
    {
        platform::SecretClipboard secret(400ms);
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
        platform::SecretClipboard secret(200ms);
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
        platform::SecretClipboard secret(10s);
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
};

QTEST_MAIN(TestSecretClipboard)
#include "tst_secret_clipboard.moc"
