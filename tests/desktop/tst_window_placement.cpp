#include "desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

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
        QCOMPARE(window.pos(), QPoint(available.left() + available.width() / 4, available.top()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
