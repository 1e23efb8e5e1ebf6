#include "app/ProgramFixture.h"

#include "controls/Contrast.h"
#include "desktop/Fonts.h"
#include "desktop/StyleManager.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>

// How the windows look in each style, read from the drawn pixels.

namespace {

QStringList allStyles()
{
    return desktop::styleNames();
}

// The colour most pixels of the picture have: a control's background.
QColor backgroundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return QColor(most);
}

// The pixel that stands out most from the background: the full colour of drawn text, which the
// stems of bold letters show unblended.
QColor textColourOf(const QImage& image, const QColor& background)
{
    QColor found = background;
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const double ratio = controls::contrastRatio(pixel, background);
            if (ratio > best) {
                best = ratio;
                found = pixel;
            }
        }
    }
    return found;
}

// Pixels that differ clearly from the background: the ink of drawn text.
int inkOf(const QImage& image)
{
    const QColor background = backgroundOf(image);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += controls::contrastRatio(QColor(image.pixel(x, y)), background) > 2.0 ? 1 : 0;
    return ink;
}

QImage picture(QWidget* widget)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A picture as drawn where it stands: the colour around it (the colour most pixels of its place
// have), and how many of its pixels stand out from that colour at all (by 1.5:1) and by 3:1.
struct DrawnPicture
{
    QColor ground;
    int drawn = 0;
    int clear = 0;
};

DrawnPicture drawnPicture(const QImage& place)
{
    DrawnPicture picture{backgroundOf(place)};
    for (int y = 0; y < place.height(); ++y) {
        for (int x = 0; x < place.width(); ++x) {
            const double ratio = controls::contrastRatio(QColor(place.pixel(x, y)), picture.ground);
            picture.drawn += ratio >= 1.5 ? 1 : 0;
            picture.clear += ratio >= controls::PictureContrast ? 1 : 0;
        }
    }
    return picture;
}

// Every picture of the main window on a button or in a field, cut from the drawn window: the
// settings button's, the clear-password button's, the password field's show/hide symbol and the
// arrows of the length spinner.
QList<std::pair<QString, QImage>> picturesOf(TForm1& w)
{
    const QImage window = picture(&w);
    const auto cut = [&w, &window](QWidget* control, QRect area) {
        return window.copy(QRect(control->mapTo(&w, area.topLeft()), area.size()));
    };
    QList<std::pair<QString, QImage>> pictures;
    pictures.append(
        {QStringLiteral("settings button"), cut(w.SpeedButton1, w.SpeedButton1->rect())});
    pictures.append({QStringLiteral("clear button"), cut(w.SpeedButton3, w.SpeedButton3->rect())});
    for (QToolButton* button : w.Edit1->findChildren<QToolButton*>()) {
        if (button->isVisible())
            pictures.append({QStringLiteral("show/hide symbol"), cut(button, button->rect())});
    }
    QStyleOptionSpinBox option;
    option.initFrom(w.RzSpinner1);
    option.frame = w.RzSpinner1->hasFrame();
    for (const auto& [name, part] :
         {std::pair{QStringLiteral("spinner up"), QStyle::SC_SpinBoxUp},
          std::pair{QStringLiteral("spinner down"), QStyle::SC_SpinBoxDown}}) {
        const QRect arrow =
            w.RzSpinner1->style()->subControlRect(QStyle::CC_SpinBox, &option, part, w.RzSpinner1);
        pictures.append({name, cut(w.RzSpinner1, arrow)});
    }
    return pictures;
}

// Which pictures of the window do not stand out by 3:1: a picture stands out when a third of its
// pixels at least, and eight at least, do; the rest are the soft edges of its strokes.
QString unclearPictures(TForm1& w, const QString& context = {})
{
    QString faults;
    for (const auto& [name, place] : picturesOf(w)) {
        const DrawnPicture drawn = drawnPicture(place);
        if (drawn.clear < 8 || drawn.clear * 3 < drawn.drawn)
            faults += QStringLiteral("%1%2 on %3: %4 of %5 pixels at 3:1\n")
                          .arg(context, name, drawn.ground.name())
                          .arg(drawn.clear)
                          .arg(drawn.drawn);
    }
    return faults;
}

} // namespace

class TestWindowLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { desktop::registerTahoma(); }
    void cleanup() { desktop::setStyle(QStringLiteral("Windows")); }

    void styles_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& name : allStyles())
            QTest::newRow(qPrintable(name)) << name;
    }

    // The style line is navy where navy reads on the window's colour, and readable everywhere.
    void styleLineIsReadable_data() { styles_data(); }
    void styleLineIsReadable()
    {
        QFETCH(QString, style);
        ProgramFixture p;
        p.start();
        desktop::setStyle(style);
        const QImage line = picture(p.f.w().Panel3);
        const QColor background = backgroundOf(line);
        QCOMPARE(background, p.f.w().Panel1->palette().color(QPalette::Window));
        const QColor text = textColourOf(line, background);
        const double ratio = controls::contrastRatio(text, background);
        QVERIFY2(
            ratio >= 4.5,
            qPrintable(
                QStringLiteral("%1 on %2: %3").arg(text.name(), background.name()).arg(ratio)));
        if (controls::contrastRatio(QColor(0, 0, 128), background) >= 4.5)
            QCOMPARE(text, QColor(0, 0, 128));
    }

    // The plaintext view has the window's colour, the ciphertext view the colour of text fields.
    void plaintextViewHasTheWindowsColour_data() { styles_data(); }
    void plaintextViewHasTheWindowsColour()
    {
        QFETCH(QString, style);
        ProgramFixture p;
        p.start();
        desktop::setStyle(style);
        TForm1& w = p.f.w();
        p.f.perform(QStringLiteral("new enc"));
        const QImage plain = picture(w.Memo1->viewport());
        QCOMPARE(backgroundOf(plain), w.palette().color(QPalette::Window));
        p.f.perform(QStringLiteral("new dec"));
        const QImage cipher = picture(w.Memo2->viewport());
        QCOMPARE(backgroundOf(cipher), w.Memo2->palette().color(QPalette::Base));
    }

    // Bold labels draw heavier strokes than the same text in the regular face.
    void boldTextIsDrawnBold()
    {
        ProgramFixture p;
        p.start();
        TForm1& w = p.f.w();
        for (QLabel* bold : {w.Label12, w.Panel3}) {
            QVERIFY(bold->font().bold());
            QLabel regular(bold->text());
            QFont font = bold->font();
            font.setBold(false);
            regular.setFont(font);
            regular.setAlignment(bold->alignment());
            regular.resize(bold->size());
            regular.show();
            QVERIFY(QTest::qWaitForWindowExposed(&regular));
            const int boldInk = inkOf(picture(bold));
            const int regularInk = inkOf(picture(&regular));
            QVERIFY2(boldInk > regularInk * 5 / 4,
                     qPrintable(QStringLiteral("%1: bold %2, regular %3")
                                    .arg(bold->objectName())
                                    .arg(boldInk)
                                    .arg(regularInk)));
        }
    }

    // Choosing a style leaves nothing of the one before: after every ordered pair of styles the
    // window looks exactly as a window opened in the second one.
    void switchingLeavesNothingOfTheStyleBefore()
    {
        const QStringList styles = allStyles();
        QHash<QString, QImage> fresh;
        // A window made while the style is in force, from a style file naming it.
        const auto start = [](ProgramFixture& p, const QString& style) {
            desktop::setStyle(style);
            testing::writeFile(p.path("Styledat.txt"), style.toLatin1());
            p.start();
        };
        // With a masked password in the field, whose dots each style draws.
        for (const QString& style : styles) {
            ProgramFixture p;
            start(p, style);
            p.f.w().Edit1->setText(QStringLiteral("geheim"));
            fresh.insert(style, picture(&p.f.w()));
        }
        ProgramFixture p;
        start(p, styles.front());
        p.f.w().Edit1->setText(QStringLiteral("geheim"));
        // Every ordered pair once: a, b, a, c, a, ... then b, c, b, d, b, ...
        QString before = styles.front();
        int pairs = 0;
        for (int a = 0; a < styles.size(); ++a) {
            for (int b = a + 1; b < styles.size(); ++b) {
                for (const QString& next : {styles[a], styles[b], styles[a]}) {
                    if (next == before)
                        continue;
                    desktop::setStyle(next);
                    p.f.w().Panel3->setText(QStringLiteral("Aktueller Style : ") + next);
                    QVERIFY2(picture(&p.f.w()) == fresh.value(next),
                             qPrintable(QStringLiteral("%1 after %2").arg(next, before)));
                    before = next;
                    ++pairs;
                }
            }
        }
        QVERIFY(pairs >= styles.size() * (styles.size() - 1));
    }

    // Every picture on a button or in a field stands out from what it stands on by 3:1, in a
    // window made in the style: the open and the struck-through eye alike.
    void picturesStandOut_data() { styles_data(); }
    void picturesStandOut()
    {
        QFETCH(QString, style);
        ProgramFixture p;
        testing::writeFile(p.path("Styledat.txt"), style.toLatin1());
        p.start();
        TForm1& w = p.f.w();
        w.RzSpinner1->setValue(5); // both arrows of the spinner can be pressed
        QString faults = unclearPictures(w);
        w.Edit1->findChild<QAction*>(QStringLiteral("passwordVisibilityToggle"))->trigger();
        faults += unclearPictures(w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The pictures follow a style chosen at run time: every style is reached from another one.
    void picturesFollowAStyleChosenAtRunTime()
    {
        const QStringList styles = allStyles();
        ProgramFixture p;
        testing::writeFile(p.path("Styledat.txt"), styles.back().toLatin1());
        p.start();
        TForm1& w = p.f.w();
        w.RzSpinner1->setValue(5);
        QString faults;
        for (const QString& style : styles) {
            desktop::setStyle(style);
            faults += unclearPictures(w, style + QStringLiteral(": "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The style list's rows are 13 pixels high, and the list shows whole rows only.
    void styleListRowsAreThirteenPixelsHigh_data() { styles_data(); }
    void styleListRowsAreThirteenPixelsHigh()
    {
        QFETCH(QString, style);
        ProgramFixture p;
        p.start();
        desktop::setStyle(style);
        p.f.click(p.f.w().SpeedButton1);
        QListWidget* list = p.settings->ListBox1;
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->visualItemRect(list->item(row)).height(), 13);
        const int shown = list->viewport()->height();
        QVERIFY2(shown % 13 <= 1, qPrintable(QString::number(shown)));
    }
};

QTEST_MAIN(TestWindowLooks)
#include "tst_window_looks.moc"
