#include "controls/SpinBox.h"
#include "desktop/StyleManager.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

// The spin box's own arrows under the compiled-in styles: a triangle of 1, 3, 5 and 7 pixels in
// each button, pointing the way it steps, in the style's arrow colour or greyed where it cannot
// step; none of its own without a style sheet.
class TestSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { desktop::setStyle(QStringLiteral("Windows")); }

    void arrowsShowWhereTheBoxCanStep_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("up");
        QTest::addColumn<QColor>("down");
        const QColor dark(0x1a, 0x1a, 0x1a), darkGreyed(0x8a, 0x8a, 0x8a);
        const QColor light(0xf2, 0xf2, 0xf2), lightGreyed(0x8e, 0x8e, 0x8e);
        QTest::newRow("light style, both ways") << "Lavender Classico" << 5 << true << dark << dark;
        QTest::newRow("light style, at the top")
            << "Lavender Classico" << 10 << true << darkGreyed << dark;
        QTest::newRow("light style, at the bottom")
            << "Lavender Classico" << 0 << true << dark << darkGreyed;
        QTest::newRow("light style, disabled")
            << "Lavender Classico" << 5 << false << darkGreyed << darkGreyed;
        QTest::newRow("dark style, both ways") << "Obsidian" << 5 << true << light << light;
        QTest::newRow("dark style, at the top") << "Obsidian" << 10 << true << lightGreyed << light;
        QTest::newRow("dark style, disabled")
            << "Obsidian" << 5 << false << lightGreyed << lightGreyed;
    }
    void arrowsShowWhereTheBoxCanStep()
    {
        QFETCH(QString, style);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        QFETCH(QColor, up);
        QFETCH(QColor, down);
        desktop::setStyle(style);
        controls::SpinBox box;
        box.setRange(0, 10);
        box.setValue(value);
        box.setEnabled(enabled);
        box.resize(55, 21);
        const QImage picture = box.grab().toImage();

        QStyleOptionSpinBox option;
        option.initFrom(&box);
        option.subControls = QStyle::SC_All;
        for (const bool pointsUp : {true, false}) {
            const QRect button = box.style()->subControlRect(
                QStyle::CC_SpinBox, &option,
                pointsUp ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, &box);
            const QColor colour = pointsUp ? up : down;
            const QList<int> rows = rowsIn(picture, button, colour);
            const QList<int> triangle = pointsUp ? QList<int>{1, 3, 5, 7} : QList<int>{7, 5, 3, 1};
            QCOMPARE(rows, triangle);
            // The arrow's other colour appears nowhere in that button.
            const QColor other = colour == up ? down : up;
            if (other != colour)
                QVERIFY(rowsIn(picture, button, other).isEmpty());
        }
    }

    // The window lives on while the user picks one style after another.
    void arrowsFollowAStyleChosenLater()
    {
        desktop::setStyle(QStringLiteral("Windows"));
        controls::SpinBox box;
        box.setRange(0, 10);
        box.setValue(5);
        box.resize(55, 21);
        box.grab();
        const QColor dark(0x1a, 0x1a, 0x1a), light(0xf2, 0xf2, 0xf2);
        desktop::setStyle(QStringLiteral("Obsidian"));
        QCOMPARE(rowsIn(box.grab().toImage(), box.rect(), light).size(), 8);
        desktop::setStyle(QStringLiteral("Lavender Classico"));
        const QImage afterwards = box.grab().toImage();
        QCOMPARE(rowsIn(afterwards, box.rect(), dark).size(), 8);
        QVERIFY(rowsIn(afterwards, box.rect(), light).isEmpty());
    }

    void withoutStyleSheetTheStyleDrawsTheArrows()
    {
        desktop::setStyle(QStringLiteral("Windows"));
        controls::SpinBox box;
        // A colour a sheet had set, or one set by hand, is not drawn under a style of no sheet.
        const QColor marker(0xff, 0x00, 0xff);
        box.setProperty("arrowColour", marker);
        box.setRange(0, 10);
        box.setValue(5);
        box.resize(55, 21);
        const QImage picture = box.grab().toImage();
        QVERIFY(rowsIn(picture, picture.rect(), marker).isEmpty());
    }

private:
    // The number of pixels of that colour in each row of the area that holds any.
    static QList<int> rowsIn(const QImage& picture, const QRect& area, const QColor& colour)
    {
        QList<int> rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int count = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y) == colour;
            if (count > 0)
                rows.append(count);
        }
        return rows;
    }
};

QTEST_MAIN(TestSpinBox)
#include "tst_spin_box.moc"
