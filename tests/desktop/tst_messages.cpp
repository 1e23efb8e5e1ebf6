/*
 * Tests the program's message boxes: the caption taken from the executable's file name, each box's
 * kind and caption, the period added to error texts, and errors thrown out of event handlers. A
 * MessageRecorder collects each box shown while it lives, so the tests read kind, caption and text
 * from its list. main builds a desktop::Application instead of using QTEST_MAIN, so the posted
 * events of the last test are dispatched by that application.
 */
#include "desktop/Application.h"
#include "desktop/Messages.h"
#include "support/MessageRecorder.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

using desktop::messages::Kind;

namespace {

// Throws from its event handler, as a file operation without guard does.
class Thrower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool event(QEvent* e) override
    {
        // Only the User event throws; every other event goes to QObject::event, so the object is
        // created and destroyed normally.
        if (e->type() == QEvent::User)
            throw std::runtime_error("Stil 'Grün' nicht gefunden");
        return QObject::event(e);
    }
};

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void captionIsTheExecutableNameInTitleCase()
    {
        QCOMPARE(desktop::messages::applicationTitle(), QStringLiteral("tst_messages"));
        // The name stops at its first dot, so ".hidden" gives an empty title; all-capital
        // "CHIFFROLAN.EXE" becomes "Chiffrolan", while mixed "chiffROLAN.1.02" becomes
        // "chiffrolan" with its first letter still small.
        QCOMPARE(desktop::messages::titleFromFileName(u"CHIFFROLAN.EXE"), u"Chiffrolan");
        QCOMPARE(desktop::messages::titleFromFileName(u"Chiffrolan"), u"Chiffrolan");
        QCOMPARE(desktop::messages::titleFromFileName(u"chiffROLAN.1.02"), u"chiffrolan");
        QCOMPARE(desktop::messages::titleFromFileName(u".hidden"), u"");
    }

    void eachBoxHasItsKindAndCaption()
    {
        testing::MessageRecorder recorder;
        // Plain and information boxes keep their text exactly, trailing carriage return and spaces
        // included; only the information box has its own caption.
        desktop::messages::showMessage(QStringLiteral("Bitte geben Sie ein Passwort ein.\r"));
        desktop::messages::showInformation(QStringLiteral(" Text "));
        const auto& shown = recorder.messages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Kind::Plain);
        QCOMPARE(shown[0].caption, QStringLiteral("tst_messages"));
        QCOMPARE(shown[0].text, QStringLiteral("Bitte geben Sie ein Passwort ein.\r"));
        QCOMPARE(shown[1].kind, Kind::Information);
        QCOMPARE(shown[1].caption, QStringLiteral("Informationen"));
        QCOMPARE(shown[1].text, QStringLiteral(" Text "));
    }

    void errorBoxEndsItsTextWithAPeriod_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A period follows a letter, digit, quote or slash; an ending period, hyphen, exclamation
        // mark or space, or an empty text, is left as it is.
        QTest::newRow("letter") << "Dateizugriff verweigert"
                                << "Dateizugriff verweigert.";
        QTest::newRow("digit") << "E/A-Fehler 5"
                               << "E/A-Fehler 5.";
        QTest::newRow("quote") << "Stil 'x' nicht gefunden"
                               << "Stil 'x' nicht gefunden.";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("period") << "Fertig."
                                << "Fertig.";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("exclamation") << "Halt!"
                                     << "Halt!";
        QTest::newRow("space") << "a "
                               << "a ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxEndsItsTextWithAPeriod()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        testing::MessageRecorder recorder;
        desktop::messages::showError(text);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages()[0].kind, Kind::Error);
        QCOMPARE(recorder.messages()[0].caption, QStringLiteral("tst_messages"));
        QCOMPARE(recorder.messages()[0].text, shown);
    }

    void errorLeavingAHandlerIsShownAndTheProgramGoesOn()
    {
        testing::MessageRecorder recorder;
        Thrower thrower;
        // Both events throw, so two error boxes must follow. The timer's callback runs only after
        // the loop has gone past both events, so seeing later set shows the program went on.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        bool later = false;
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(recorder.messages().size(), 2);
        QCOMPARE(recorder.messages()[0].kind, Kind::Error);
        QCOMPARE(recorder.messages()[0].text, QStringLiteral("Stil 'Grün' nicht gefunden."));
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before qExec runs the tests.
    desktop::Application application(argc, argv);
    TestMessages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_messages.moc"
