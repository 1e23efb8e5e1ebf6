/*
 * Checks the settings window: the style list and its layout, choosing a style, reading and writing
 * the style file at start-up, fonts under a style sheet, and the update and save paths. Each test
 * builds a ProgramFixture named p and calls start() before using the main window through p.f and
 * the settings window through p.settings. Styles are applied process-wide through
 * platform::setStyle, so cleanup() puts back "Windows" after every test. The style file is
 * Styledat.txt in the fixture's folder; tests write it before start() and read it back afterwards.
 */
#include "ProgramFixture.h"

#include "platform/StyleManager.h"
#include "ui/settings_window/TForm2.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

using platform::messages::Kind;

using Program = ProgramFixture;

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Without this reset, a style chosen in one test would still be in force when the next test
    // builds its windows.
    void cleanup() { platform::setStyle(QStringLiteral("Windows")); }

    void listHoldsEveryStyleOnceInSortedOrder()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        // Clicking twice checks that a second click leaves the window open and does not fill the
        // list again.
        p.f.click(p.f.w().SpeedButton1);
        QVERIFY(p.settings->isVisible());
        QCOMPARE(p.settings->windowTitle(), QStringLiteral("Einstellungen"));
        QStringList expected = platform::styleNames();
        // The list is compared with every style name sorted without regard to case, so the
        // displayed order must use the same rule.
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(p.listed(), expected);
        QCOMPARE(p.listed().size(), 21);
        QCOMPARE(p.listed().indexOf("Windows10"), p.listed().indexOf("Windows") + 1);
        // No style is preselected, even though one is in force.
        QCOMPARE(p.settings->ListBox1->selectedItems().size(), 0);
    }

    void layoutGivesExtraHeightToTheLabelStrip()
    {
        TForm2 settings;
        // Default geometry: the list starts at 39 and the panel at 237 = 39 + 198.
        QCOMPARE(settings.size(), QSize(271, 274));
        QCOMPARE(settings.ListBox1->geometry(), QRect(0, 39, 271, 198));
        QCOMPARE(settings.Panel1->geometry(), QRect(0, 237, 271, 37));
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        settings.resize(300, 400);
        // After resizing to 300 × 400, the list and the panel keep their heights of 198 and 37.
        // All 126 extra pixels go to the top strip, so the list moves from 39 to 165 and the panel
        // to 363. QTRY_COMPARE waits because the layout settles after the resize event is
        // processed.
        QTRY_COMPARE(settings.ListBox1->geometry(), QRect(0, 165, 300, 198));
        QCOMPARE(settings.Panel1->geometry(), QRect(0, 363, 300, 37));
        // Label1 and Button9 keep their positions and sizes even though the window grew wider.
        QCOMPARE(settings.Label1->geometry(), QRect(56, 16, 138, 13));
        QCOMPARE(settings.Button9->geometry(), QRect(136, 6, 75, 25));
    }

    void clickingAStyleAppliesSavesAndShowsIt()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.choose("Carbon");
        QCOMPARE(platform::activeStyleName(), QStringLiteral("Carbon"));
        // The file holds only the style name, with no line break.
        QCOMPARE(testing::readFile(p.f.folder() + "Styledat.txt"), QByteArray("Carbon"));
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Carbon"));
        QVERIFY(p.settings->isVisible());

        // A single selection leaves the window open; only a double-click closes it.
        emit p.settings->ListBox1->itemDoubleClicked(p.settings->ListBox1->currentItem());
        QVERIFY(!p.settings->isVisible());
    }

    void startUpReadsTheStyleFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("styleLine");
        QTest::addColumn<QString>("inForce");
        QTest::addColumn<QString>("error");
        // Each row gives the file content (a null array means no file), the text expected after
        // "Aktueller Style : ", the style expected in force and the expected error text, if any.
        QTest::newRow("no file") << QByteArray() << "Lavender Classico"
                                 << "Lavender Classico"
                                 << "";
        // The name is matched without regard to case, but the status line shows it as read.
        QTest::newRow("lower case") << QByteArray("carbon") << "carbon"
                                    << "Carbon"
                                    << "";
        // Only the first line of the file is used.
        QTest::newRow("further lines") << QByteArray("Luna\r\nCarbon") << "Luna"
                                       << "Luna"
                                       << "";
        QTest::newRow("empty file") << QByteArray("") << "Lavender Classico"
                                    << "Lavender Classico"
                                    << "Stil '' nicht gefunden.";
        // Surrounding spaces are not trimmed, so the name is not found and the default stays in
        // force.
        QTest::newRow("spaces around") << QByteArray(" Carbon ") << "Lavender Classico"
                                       << "Lavender Classico"
                                       << "Stil ' Carbon ' nicht gefunden.";
    }
    void startUpReadsTheStyleFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, styleLine);
        QFETCH(QString, inForce);
        QFETCH(QString, error);
        Program p;
        if (!file.isNull())
            testing::writeFile(p.f.folder() + "Styledat.txt", file);
        p.start();
        QCOMPARE(p.f.w().Panel3->text(), "Aktueller Style : " + styleLine);
        QCOMPARE(platform::activeStyleName(), inForce);
        QStringList errors;
        for (const auto& message : p.f.messages().messages())
            if (message.kind == Kind::Error)
                errors.append(message.text);
        QCOMPARE(errors, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(p.f.w().windowTitle(), QStringLiteral("Chiffrolan 1.02"));
        // Start-up never rewrites the file, whatever it held.
        QCOMPARE(testing::readFile(p.f.folder() + "Styledat.txt"), file);
    }

    // A style sheet in force while the windows are built must not hand their controls the
    // application's font.
    void controlsKeepTheWindowsFontUnderAStyle()
    {
        // The style is set before the fixture is built, so the windows are created with the style
        // sheet already in force.
        platform::setStyle(QStringLiteral("Carbon"));
        Program p;
        p.start();
        TForm1& w = p.f.w();
        QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.font().pointSize(), 8);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.Label1, w.Label2, w.Button3, w.Button7, w.SpeedButton2, w.RzSpinner1})
            QCOMPARE(control->font(), w.font());
        // The memo's 9-point size and Label12's bold are the only departures from the window font
        // that this test expects.
        QCOMPARE(w.Memo1->font().pointSize(), 9);
        QVERIFY(w.Label12->font().bold());
        QCOMPARE(p.settings->Label1->font(), p.settings->font());
        QCOMPARE(p.settings->ListBox1->font().family(), QStringLiteral("Tahoma"));
    }

    // The style is applied before the save; a save that fails is reported and the style line
    // keeps the old name, as does the file.
    void failedStyleSaveIsReportedAndKeepsTheFile()
    {
        Program p;
        testing::writeFile(p.f.folder() + "Styledat.txt", "Luna");
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.f.messages().clear();
        {
            // The limit object is scoped to this block, so it is in force only while the style is
            // chosen and is gone before the file is read back.
            testing::FileSizeLimit limit(3);
            p.choose("Carbon");
        }
        QCOMPARE(platform::activeStyleName(), QStringLiteral("Carbon"));
        QCOMPARE(p.f.messages().messages().size(), 1);
        QCOMPARE(p.f.messages().messages()[0].kind, Kind::Error);
        QCOMPARE(p.f.messages().messages()[0].text, QStringLiteral("E/A-Fehler 112."));
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Luna"));
        QCOMPARE(testing::readFile(p.f.folder() + "Styledat.txt"), QByteArray("Luna"));
        QVERIFY(p.settings->isVisible()); // the program goes on
    }

    void missingUpdaterIsReportedAndTheProgramEnds()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.f.messages().clear();
        // Clearing first means the only message counted is the one from Button9. The test expects
        // the main window to be hidden afterwards.
        p.f.click(p.settings->Button9);
        QCOMPARE(p.f.messages().messages().size(), 1);
        QCOMPARE(p.f.messages().messages()[0].kind, Kind::Plain);
        QCOMPARE(p.f.messages().messages()[0].text, QStringLiteral("Datei wurde nicht gefunden."));
        QVERIFY(!p.f.w().isVisible());
    }

    void saveRenamesAndClosesTheSettingsWindow()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        // Encrypting while the settings window is open closes it and leaves a success text as its
        // title.
        p.f.encrypt("Text", "pw");
        QVERIFY(!p.settings->isVisible());
        QCOMPARE(p.settings->windowTitle(), QStringLiteral("Daten erfolgreich gespeichert."));
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
