#include "desktop/WindowPlacement.h"
#include "ui/main_window/MainWindowFixture.h"

#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

// The main window on every screen its users have: 1366 x 768, 1280 x 1024 and 1920 x 1080 at 100,
// 125, 150 and 200 %. The test runs on the offscreen platform with one screen for each, of the size
// the window sees there (tests/fixtures/screens/every-screen.json); the one at the desktop's
// top-left corner, where the window starts, is 1366 x 768 at 150 %.

namespace {

const QString IssueScreen = QStringLiteral("1366x768 bei 150 %");

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// The controls a user clicks or types into.
QList<QWidget*> clickable(TForm1& w)
{
    return {w.Button7,    w.Button1, w.Button2,      w.SpeedButton1, w.Label1,
            w.RzSpinner1, w.Edit1,   w.SpeedButton2, w.SpeedButton4, w.SpeedButton3,
            w.Button3,    w.Button4, w.Button5,      w.Button6,      w.Button8};
}

QRect inWindow(QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// The whole window lies in the screen's available area, every control the window shows lies in
// its client area, and no two of them cover each other.
void checkEverythingShows(TForm1& w)
{
    const QRect available = w.screen()->availableGeometry();
    QVERIFY2(available.contains(w.frameGeometry()),
             qPrintable(QStringLiteral("Fenster %1,%2 %3x%4 auf %5")
                            .arg(w.frameGeometry().x())
                            .arg(w.frameGeometry().y())
                            .arg(w.frameGeometry().width())
                            .arg(w.frameGeometry().height())
                            .arg(w.screen()->name())));
    const QList<QWidget*> shown = [&] {
        QList<QWidget*> list;
        for (QWidget* control :
             clickable(w) + QList<QWidget*>{w.Memo1, w.Memo2, w.Panel4, w.Label12})
            if (control->isVisible())
                list.append(control);
        return list;
    }();
    for (QWidget* control : shown)
        QVERIFY2(w.rect().contains(inWindow(control)), qPrintable(control->objectName()));
    const QList<QWidget*> controls = clickable(w);
    for (QWidget* a : controls) {
        for (QWidget* b : controls) {
            if (a < b && a->isVisible() && b->isVisible())
                QVERIFY2(!inWindow(a).intersects(inWindow(b)),
                         qPrintable(a->objectName() + QStringLiteral(" über ") + b->objectName()));
        }
    }
    // The views take what the panels leave: the bottom row and the status strip end the window.
    QCOMPARE(w.Panel4->geometry().bottom(), w.rect().bottom());
    QCOMPARE(w.Memo2->height(), w.height() - 153 - 41 - 20);
}

} // namespace

class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 12);
        QCOMPARE(QGuiApplication::screenAt(QPoint(0, 0))->name(), IssueScreen);
    }

    // 579 high with its frame does not fit 512: the window starts as high as the screen leaves,
    // wholly on it, the views shorter.
    void startsShorterWhereTheHeightDoesNotFit()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QCOMPARE(w.screen()->name(), IssueScreen);
        desktop::placeCentred(w);
        QTRY_VERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
        QCOMPARE(w.width(), 410);
        // As high as fits with the frame the platform reports once the window is shown.
        QCOMPARE(w.frameGeometry().height(), w.screen()->availableGeometry().height());
        checkEverythingShows(w);
    }

    // Each step that sets a width sets it as far as the screen leaves, and leaves the window and
    // all its controls on the screen; where a width fits, it is the designed one.
    void everyStepKeepsTheWindowOnItsScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("designedWidth");
        for (QScreen* screen : QGuiApplication::screens()) {
            const QString name = screen->name();
            QTest::addRow("%s, Entschlüsseln", qPrintable(name)) << name << "new dec" << 680;
            QTest::addRow("%s, Zerkrypten", qPrintable(name)) << name << "new enc" << 410;
            QTest::addRow("%s, Lauf Zerkrypten", qPrintable(name))
                << name << "new enc pw run3" << 680;
            QTest::addRow("%s, Lauf Entschlüsseln", qPrintable(name))
                << name << "new enc pw run3 run4" << 410;
        }
    }
    void everyStepKeepsTheWindowOnItsScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, steps);
        QFETCH(int, designedWidth);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        // The user puts the window at the screen's right end, as far as it goes.
        w.move(target->availableGeometry().topRight() - QPoint(w.frameGeometry().width() - 1, 0));
        QTRY_COMPARE(w.screen(), target);
        f.perform(steps);
        const QRect available = target->availableGeometry();
        const int frameWidth = w.frameGeometry().width() - w.width();
        QCOMPARE(w.width(), std::min(designedWidth, available.width() - frameWidth));
        checkEverythingShows(w);
        // The button rows stand around the middle of the width the window has.
        QCOMPARE(breit, w.width() / 2.0);
        QCOMPARE(w.Button5->x(), w.width() / 2 - 40);
        QCOMPARE(w.Button7->x(), w.width() / 2 - 165);
    }

    // A window the user has maximised stays so through every step; the rows follow its width.
    void aMaximisedWindowStaysMaximised_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1366 x 768 at 150 %") << IssueScreen;
        QTest::newRow("1280 x 1024 at 200 %") << QStringLiteral("1280x1024 bei 200 %");
        QTest::newRow("1920 x 1080 at 100 %") << QStringLiteral("1920x1080 bei 100 %");
    }
    void aMaximisedWindowStaysMaximised()
    {
        QFETCH(QString, screen);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        w.move(target->availableGeometry().topLeft());
        QTRY_COMPARE(w.screen(), target);
        w.showMaximized();
        QTRY_COMPARE(w.frameGeometry(), target->availableGeometry());
        const QSize maximised = w.size();
        for (const QString& steps : {QStringLiteral("new dec"), QStringLiteral("new enc pw run3"),
                                     QStringLiteral("run4"), QStringLiteral("new enc")}) {
            f.perform(steps);
            QVERIFY2(w.isMaximized(), qPrintable(steps));
            QCOMPARE(w.size(), maximised);
            checkEverythingShows(w);
            QCOMPARE(w.Button7->x(), w.width() / 2 - 165);
        }
        // The settings button keeps its distance from the right edge where the window is as wide
        // as the layout was made for.
        QCOMPARE(w.SpeedButton1->x(), w.width() - 55);
        f.perform(QStringLiteral("new dec"));
        if (w.width() >= TForm1::WideWidth)
            QCOMPARE(w.SpeedButton1->x(), w.width() - 190);
    }
};

QTEST_MAIN(TestMainWindowScreens)
#include "tst_main_window_screens.moc"
