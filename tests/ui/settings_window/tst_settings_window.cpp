/*
 * Tests the settings window (TForm2) reached from the main window's SpeedButton1 through
 * ProgramFixture. The tests cover the style list's content, order and initial current item; its
 * layout on resize; applying a clicked style and saving it to Styledat.txt; reading that file at
 * start-up; fonts under a style sheet; failed saves; Enter on buttons; and the title after saving.
 * desktop::setStyle changes state that outlives a test, so cleanup puts "Windows" back after every
 * test function and data row.
 */
#include "app/ProgramFixture.h"

#include "desktop/StyleManager.h"
#include "ui/settings_window/TForm2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using desktop::messages::Kind;

using Program = ProgramFixture;

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { desktop::setStyle(QStringLiteral("Windows")); }

    // A second click on SpeedButton1 must still leave one shown window. The list is sorted
    // case-insensitively, so a prefix such as "Windows" comes directly before "Windows10". Opening
    // the window selects nothing.
    void listHoldsEveryStyleOnceInSortedOrder()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.f.click(p.f.w().SpeedButton1);
        QVERIFY(p.settings->isVisible());
        QCOMPARE(p.settings->windowTitle(), QStringLiteral("Einstellungen"));
        QStringList expected = desktop::styleNames();
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(p.listed(), expected);
        QCOMPARE(p.listed().size(), 21);
        QCOMPARE(p.listed().indexOf(QStringLiteral("Windows10")),
                 p.listed().indexOf(QStringLiteral("Windows")) + 1);
        QCOMPARE(p.settings->ListBox1->selectedItems().size(), 0);
    }

    // Built on its own without the program. At the designed 271 x 274, the list and the 37-high
    // panel fill the bottom (237 + 37 = 274). At 300 x 400 both keep their heights and move down
    // by 126 (39 to 165, 237 to 363), so all extra height goes to the strip above the list, where
    // Label1 and Button9 keep their geometry.
    void layoutGivesExtraHeightToTheLabelStrip()
    {
        TForm2 settings;
        QCOMPARE(settings.size(), QSize(271, 274));
        QCOMPARE(settings.ListBox1->geometry(), QRect(0, 39, 271, 198));
        QCOMPARE(settings.Panel1->geometry(), QRect(0, 237, 271, 37));
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        settings.resize(300, 400);
        QTRY_COMPARE(settings.ListBox1->geometry(), QRect(0, 165, 300, 198));
        QCOMPARE(settings.Panel1->geometry(), QRect(0, 363, 300, 37));
        QCOMPARE(settings.Label1->geometry(), QRect(56, 16, 138, 13));
        QCOMPARE(settings.Button9->geometry(), QRect(136, 6, 75, 25));
    }

    // Choosing a style applies it, writes exactly its name with no line break, and names it in
    // Panel3, while the window stays open. A double-click on the current item closes the window.
    void clickingAStyleAppliesSavesAndShowsIt()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.choose(QStringLiteral("Carbon"));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Carbon"));
        QCOMPARE(testing::readFile(p.f.folder() + QStringLiteral("Styledat.txt")),
                 QByteArray("Carbon"));
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Carbon"));
        QVERIFY(p.settings->isVisible());

        emit p.settings->ListBox1->itemDoubleClicked(p.settings->ListBox1->currentItem());
        QVERIFY(!p.settings->isVisible());
    }

    // Columns: the file's bytes (null means no file is written), the name Panel3 shows, the style
    // actually applied, and the single expected error. "carbon" is shown as stored but applies
    // "Carbon". Only the first line counts. An empty name or one with spaces is not trimmed and
    // falls back to "Lavender Classico", with an error that quotes the text as read.
    void startUpReadsTheStyleFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("styleLine");
        QTest::addColumn<QString>("inForce");
        QTest::addColumn<QString>("error");
        QTest::newRow("no file") << QByteArray() << "Lavender Classico"
                                 << "Lavender Classico"
                                 << "";
        QTest::newRow("lower case") << QByteArray("carbon") << "carbon"
                                    << "Carbon"
                                    << "";
        QTest::newRow("further lines") << QByteArray("Luna\r\nCarbon") << "Luna"
                                       << "Luna"
                                       << "";
        QTest::newRow("empty file") << QByteArray("") << "Lavender Classico"
                                    << "Lavender Classico"
                                    << "Stil '' nicht gefunden.";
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
        // isNull separates the "no file" row from the "empty file" row. Both arrays are empty, but
        // only the second writes a file.
        if (!file.isNull())
            testing::writeFile(p.f.folder() + QStringLiteral("Styledat.txt"), file);
        p.start();
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : ") + styleLine);
        QCOMPARE(desktop::activeStyleName(), inForce);
        QStringList errors;
        for (const auto& message : p.f.messages().messages())
            if (message.kind == Kind::Error)
                errors.append(message.text);
        QCOMPARE(errors, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(p.f.w().windowTitle(), QStringLiteral("Chiffrolan 1.02"));
        // Start-up reads the style file but never rewrites it, even after a fallback.
        QCOMPARE(testing::readFile(p.f.folder() + QStringLiteral("Styledat.txt")), file);
    }

    // A style sheet in force while the windows are built must not hand their controls the
    // application's font.
    void controlsKeepTheWindowsFontUnderAStyle()
    {
        // The style is set before the program is built, so every window is constructed while its
        // style sheet is in force. Controls must match the form's Tahoma 8, while Memo1 (9 pt) and
        // Label12 (bold) keep their own fonts.
        desktop::setStyle(QStringLiteral("Carbon"));
        Program p;
        p.start();
        TForm1& w = p.f.w();
        QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.font().pointSize(), 8);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.Label1, w.Label2, w.Button3, w.Button7, w.SpeedButton2, w.RzSpinner1})
            QCOMPARE(control->font(), w.font());
        QCOMPARE(w.Memo1->font().pointSize(), 9);
        QVERIFY(w.Label12->font().bold());
        QCOMPARE(p.settings->Label1->font(), p.settings->font());
        QCOMPARE(p.settings->ListBox1->font().family(), QStringLiteral("Tahoma"));
    }

    // A style that could not be saved is not kept: the error box names the file and the reason,
    // the stored style is in force again, selected in the list and named in the style line, and
    // the file is as it was. The next start shows the same.
    void failedStyleSaveIsReportedAndKeepsTheFile()
    {
        Program p;
        const QString file = p.f.folder() + QStringLiteral("Styledat.txt");
        testing::writeFile(file, "Luna");
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.f.messages().clear();
        {
            // The size limit holds only inside this block, so the write of "Carbon" fails with the
            // error below, and the later file reads are not limited.
            testing::FileSizeLimit limit(3);
            p.choose(QStringLiteral("Carbon"));
        }
        QCOMPARE(p.f.messages().messages().size(), 1);
        QCOMPARE(p.f.messages().messages()[0].kind, Kind::Error);
        QCOMPARE(p.f.messages().messages()[0].text,
                 QStringLiteral("E/A-Fehler 112.\nDatei „%1“: Die Datei wird zu groß.").arg(file));
        // After the failure, the applied style, the Style variable, the list's current item and
        // Panel3 all return to the stored "Luna".
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Luna"));
        QCOMPARE(Style, QStringLiteral("Luna"));
        QCOMPARE(p.settings->ListBox1->currentItem()->text(), QStringLiteral("Luna"));
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Luna"));
        QCOMPARE(testing::readFile(file), QByteArray("Luna"));
        QVERIFY(p.settings->isVisible());              // the program goes on
        QCOMPARE(p.f.messages().messages().size(), 1); // taking the selection back is no click
    }

    void clickingTheSelectedStyleAppliesItAgain()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        QVERIFY(QTest::qWaitForWindowExposed(p.settings.get()));
        QListWidget* list = p.settings->ListBox1;
        // A real mouse click at the item's centre, after scrolling it into view, goes through the
        // list's own click handling instead of emitting a signal.
        const auto clickOn = [list](const QString& name) {
            QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).front();
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        };
        clickOn(QStringLiteral("Carbon"));
        QCOMPARE(testing::readFile(p.path("Styledat.txt")), QByteArray("Carbon"));
        // The file is removed and the style is changed behind the list's back. Clicking the
        // already selected "Carbon" must still apply it and write the file again.
        QVERIFY(QFile::remove(p.path("Styledat.txt")));
        desktop::setStyle(QStringLiteral("Luna"));
        clickOn(QStringLiteral("Carbon"));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Carbon"));
        QCOMPARE(testing::readFile(p.path("Styledat.txt")), QByteArray("Carbon"));

        // Each click saves once: with saves failing, each reports once.
        testing::writeFile(p.path("Styledat.txt"), "Carbon");
        p.f.messages().clear();
        {
            // Two clicks on the same item while saves fail give exactly two identical errors, one
            // per click. The applied style falls back to the stored "Carbon".
            testing::FileSizeLimit limit(1);
            clickOn(QStringLiteral("Obsidian"));
            clickOn(QStringLiteral("Obsidian"));
        }
        const QString full = QStringLiteral("E/A-Fehler 112.\nDatei „%1“: Die Datei wird zu groß.")
                                 .arg(p.path("Styledat.txt"));
        QCOMPARE(p.texts(Kind::Error), (QStringList{full, full}));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Carbon")); // the stored one
        // The keyboard moves the selection, and each move is a click.
        list->setFocus();
        p.f.messages().clear();
        // Moving the current item with the keyboard applies and names the new style with no
        // message.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(desktop::activeStyleName(), list->currentItem()->text());
        QCOMPARE(p.f.w().Panel3->text(),
                 QStringLiteral("Aktueller Style : ") + list->currentItem()->text());
        QCOMPARE(p.f.messages().messages().size(), 0);
    }

    // The list opens at the style in force: the keyboard starts there and a screen reader names
    // it, and nothing is selected by the opening itself (a selection would choose and save the
    // style again). The style file may name it in other letters.
    void theListOpensAtTheStyleInForce_data()
    {
        // The "below" column holds the name after the current one in sorted order, which Key_Down
        // applies and saves.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("below");
        QTest::newRow("no style file") << QByteArray() << "Lavender Classico"
                                       << "Light";
        QTest::newRow("saved style") << QByteArray("Sapphire Kamri") << "Sapphire Kamri"
                                     << "Silver";
        QTest::newRow("saved in lower case") << QByteArray("carbon") << "Carbon"
                                             << "Cyan Dusk";
    }
    void theListOpensAtTheStyleInForce()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, current);
        QFETCH(QString, below);
        Program p;
        if (!file.isNull())
            testing::writeFile(p.path("Styledat.txt"), file);
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        QVERIFY(QTest::qWaitForWindowActive(p.settings.get()));
        QListWidget* list = p.settings->ListBox1;
        QCOMPARE(list->currentItem()->text(), current);
        QVERIFY(list->selectedItems().isEmpty());
        // The current item must lie inside the viewport, so opening the window scrolls the list to
        // it.
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
        // Gaining focus by Tab must not select the current item, because a selection would apply
        // and save the style again.
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(list->currentItem()->text(), current);
        QVERIFY(list->selectedItems().isEmpty());
        // Opening the window leaves the style file byte for byte as it was.
        QCOMPARE(testing::readFile(p.path("Styledat.txt")), file);

        // The keyboard goes on from there.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(desktop::activeStyleName(), below);
        // The file holds the new name's Latin-1 bytes with no line break.
        QCOMPARE(testing::readFile(p.path("Styledat.txt")), below.toLatin1());
    }

    // Reopened, the list shows the selection the user left, and the style it chose is current.
    void reopenedTheListKeepsTheUsersSelection()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        // A style chosen before closing the window stays both selected and current when the window
        // reopens.
        p.choose(QStringLiteral("Luna"));
        p.settings->close();
        p.f.click(p.f.w().SpeedButton1);
        QListWidget* list = p.settings->ListBox1;
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("Luna"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Luna"));
    }

    // Enter presses a focused button as Space does.
    void enterPressesTheFocusedButton()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        p.settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.settings.get()));
        p.settings->Button2->setFocus();
        // Return on the focused Button2 closes the settings window, just as a click would.
        QTest::keyClick(p.settings->Button2, Qt::Key_Return);
        QVERIFY(!p.settings->isVisible());

        TForm1& w = p.f.w();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Button7->setFocus();
        QVERIFY(!w.Button1->isEnabled());
        // Keypad Enter on Button7 acts as "Neu" and enables Button1. Return on Button1 then enters
        // "Zerkrypten" mode, where Memo1 is shown.
        QTest::keyClick(w.Button7, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(w.Button1->isEnabled()); // "Neu" unlocked the mode buttons
        w.Button1->setFocus();
        QTest::keyClick(w.Button1, Qt::Key_Return);
        QVERIFY(w.Memo1->isVisible()); // mode "Zerkrypten"
    }

    void saveRenamesAndClosesTheSettingsWindow()
    {
        Program p;
        p.start();
        p.f.click(p.f.w().SpeedButton1);
        // An encryption run while the settings window is open closes that window and gives it the
        // title checked below.
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        QVERIFY(!p.settings->isVisible());
        QCOMPARE(p.settings->windowTitle(), QStringLiteral("Daten erfolgreich gespeichert."));
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
