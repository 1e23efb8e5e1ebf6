#include "desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Where a window is placed on the screen: centred where it fits, its top-left corner always in the
// screen's available area.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void centredWhereItFits_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("place");
        const QSize mainWindow(410, 579);
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << mainWindow << QPoint(435, 222);
        QTest::newRow("exactly") << QRect(0, 0, 410, 579) << mainWindow << QPoint(0, 0);
        // 1280 x 1024 at 200 %: 640 x 512 of the window's pixels.
        QTest::newRow("too high") << QRect(0, 0, 640, 512) << mainWindow << QPoint(115, 0);
        QTest::newRow("too wide") << QRect(0, 0, 400, 1024) << mainWindow << QPoint(0, 222);
        QTest::newRow("too large") << QRect(0, 0, 320, 240) << mainWindow << QPoint(0, 0);
        QTest::newRow("below a panel") << QRect(0, 32, 640, 480) << mainWindow << QPoint(115, 32);
        QTest::newRow("second screen")
            << QRect(1280, 0, 1024, 768) << mainWindow << QPoint(1587, 94);
        QTest::newRow("left of the first")
            << QRect(-1024, -100, 300, 400) << mainWindow << QPoint(-1024, -100);
        QTest::newRow("settings window at 200 %")
            << QRect(0, 0, 640, 512) << QSize(271, 274) << QPoint(184, 119);
    }
    void centredWhereItFits()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, outer);
        QFETCH(QPoint, place);
        const QPoint placed = desktop::centredPlace(available, outer);
        QCOMPARE(placed, place);
        QVERIFY(available.contains(placed));
    }

    // A window higher than its screen is placed with its top at the screen's top.
    void placesAWindowOnItsScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.resize(available.width() / 2, available.height() * 2);
        desktop::placeCentred(window);
        QCOMPARE(window.pos(),
                 QPoint(available.left() + (available.width() / 2 - desktop::AssumedFrame.left() -
                                            desktop::AssumedFrame.right()) /
                                               2,
                        available.top()));
    }

    // The client size that fits with a frame of 4, 32, 4 and 4 pixels: each side on its own, never
    // below one pixel.
    void fittingClientSize_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("fitting");
        // 1366 x 768 at 150 %: 911 x 512 of the window's pixels.
        QTest::newRow("too high") << QSize(410, 579) << QRect(0, 0, 911, 512) << QSize(410, 476);
        QTest::newRow("fits") << QSize(410, 579) << QRect(0, 0, 1280, 1024) << QSize(410, 579);
        QTest::newRow("exactly") << QSize(410, 579) << QRect(0, 0, 418, 615) << QSize(410, 579);
        // 1280 x 1024 at 200 %: the wide window is cut to the width.
        QTest::newRow("too wide") << QSize(680, 476) << QRect(0, 0, 640, 512) << QSize(632, 476);
        QTest::newRow("both") << QSize(680, 579) << QRect(0, 0, 683, 384) << QSize(675, 348);
        QTest::newRow("below a panel")
            << QSize(410, 579) << QRect(0, 27, 1366, 514) << QSize(410, 478);
        QTest::newRow("no room at all") << QSize(410, 579) << QRect(0, 0, 6, 20) << QSize(1, 1);
    }
    void fittingClientSize()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QSize, fitting);
        QCOMPARE(desktop::fittingClientSize(wanted, available, QMargins(4, 32, 4, 4)), fitting);
    }

    // A window is moved into the area 100, 50, 800 x 600 only as far as it reaches past it, and
    // never past the area's top-left corner.
    void placeInside_data()
    {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("inside") << QRect(300, 200, 418, 400) << QPoint(300, 200);
        QTest::newRow("past the right edge") << QRect(600, 200, 688, 400) << QPoint(212, 200);
        QTest::newRow("past the bottom") << QRect(300, 400, 418, 400) << QPoint(300, 250);
        QTest::newRow("left of the area") << QRect(-40, 200, 418, 400) << QPoint(100, 200);
        QTest::newRow("above the area") << QRect(300, 0, 418, 400) << QPoint(300, 50);
        QTest::newRow("wider than the area") << QRect(300, 200, 900, 400) << QPoint(100, 200);
        QTest::newRow("larger than the area") << QRect(300, 200, 900, 700) << QPoint(100, 50);
        QTest::newRow("exactly the area") << QRect(100, 50, 800, 600) << QPoint(100, 50);
    }
    void placeInside()
    {
        QFETCH(QRect, outer);
        QFETCH(QPoint, place);
        QCOMPARE(desktop::placeInside(outer, QRect(100, 50, 800, 600)), place);
    }

    // A maximised window keeps the size the desktop gave it; another gets the size that fits.
    void resizeOnScreenLeavesAMaximisedWindow()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.frameGeometry(), available);
        const QSize maximised = window.size();
        desktop::resizeOnScreen(window, {410, 300});
        QVERIFY(window.isMaximized());
        QCOMPARE(window.size(), maximised);

        window.showNormal();
        QTRY_VERIFY(!window.isMaximized());
        desktop::resizeOnScreen(window, {available.width() * 2, 300});
        QCOMPARE(window.frameGeometry().width(), available.width());
        QVERIFY(available.contains(window.frameGeometry()));
    }

    // A window's first size counts the assumed frame until the window is shown; then the frame the
    // platform reports (here two pixels each side), with which it fits the screen exactly.
    void theStartSizeFollowsTheReportedFrame()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        desktop::setStartSize(window, {300, available.height()});
        QCOMPARE(window.height(),
                 available.height() - desktop::AssumedFrame.top() - desktop::AssumedFrame.bottom());
        desktop::placeCentred(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMargins reported = window.windowHandle()->frameMargins();
        QVERIFY(!reported.isNull());
        QTRY_COMPARE(window.height(), available.height() - reported.top() - reported.bottom());
        QCOMPARE(window.width(), 300);
        QVERIFY(available.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
