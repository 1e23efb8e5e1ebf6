#include "ui/main_window/MainWindowFixture.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using Places = QList<int>;

namespace {

// The window's width, the top row, the settings button, the bottom row, Label2 (left, width) and
// the password row, in one list so that a failure shows every place at once.
Places placesOf(TForm1& w)
{
    return {w.width(),           w.Button7->x(),      w.Button1->x(),     w.Button2->x(),
            w.SpeedButton1->x(), w.Button3->x(),      w.Button4->x(),     w.Button5->x(),
            w.Button6->x(),      w.Button8->x(),      w.Label2->x(),      w.Label2->width(),
            w.Label12->x(),      w.Label1->x(),       w.RzSpinner1->x(),  w.Edit1->x(),
            w.SpeedButton2->x(), w.SpeedButton4->x(), w.SpeedButton3->x()};
}

} // namespace

class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    // The buttons right of the password field stand 26 pixels further right than designed: the
    // field is wider by the room of its show/hide symbol.
    void placesAfterEachStep_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Places>("places");
        //                           width  top row + SB1        bottom row            Label2   pw
        //                           row
        QTest::newRow("start-up") << "" << Places{410, 40,  145, 250, 355, 15,  90,  165, 240, 315,
                                                  0,   394, 24,  27,  110, 171, 281, 281, 371};
        QTest::newRow("mode Zerkrypten")
            << "new enc" << Places{410, 40,  145, 250, 355, 15,  90,  165, 240, 315,
                                   1,   410, 24,  32,  115, 176, 286, 286, 381};
        QTest::newRow("mode Entschlüsseln")
            << "new dec" << Places{680, 175, 280, 385, 490, 150, 225, 300, 375, 450,
                                   0,   680, 180, 210, 290, 360, 471, 471, 566};
        QTest::newRow("encryption run")
            << "new enc pw run3" << Places{680, 175, 280, 385, 490, 150, 225, 300, 375, 450,
                                           1,   410, 180, 210, 290, 360, 466, 466, 566};
        QTest::newRow("decryption run")
            << "new dec run4" << Places{410, 40,  145, 250, 355, 15,  90,  165, 240, 315,
                                        0,   410, 24,  32,  115, 176, 286, 286, 381};
        QTest::newRow("Neu changes nothing")
            << "new dec new new" << Places{680, 175, 280, 385, 490, 150, 225, 300, 375, 450,
                                           0,   680, 180, 210, 290, 360, 471, 471, 566};
        QTest::newRow("encryption without password changes nothing")
            << "new enc run3" << Places{410, 40,  145, 250, 355, 15,  90,  165, 240, 315,
                                        1,   410, 24,  32,  115, 176, 286, 286, 381};
    }
    void placesAfterEachStep()
    {
        QFETCH(QString, steps);
        QFETCH(Places, places);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.perform(steps);
        QCOMPARE(placesOf(w), places);
        QCOMPARE(breit, w.width() / 2.0);
        QCOMPARE(w.Edit1->width(), 104);
        // Every control of the password row keeps a margin to the window's right edge.
        QVERIFY(w.SpeedButton3->geometry().right() < w.Panel1->contentsRect().right() - 2);
    }

    // While the failure message is open the window is already narrow and the password row in its
    // narrow places, but the button rows still stand where the wide layout put them.
    void failureMessageSeesTheInBetweenLayout()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        Places seen;
        desktop::messages::setTestHook([&](const desktop::messages::Message&) {
            seen = {w.width(),           w.Button7->x(),      w.Button3->x(),
                    w.Label1->x(),       w.RzSpinner1->x(),   w.Edit1->x(),
                    w.SpeedButton2->x(), w.SpeedButton3->x(), w.Label12->x()};
        });
        f.click(w.Button7);
        f.click(w.Button2);
        w.Edit1->setText(QStringLiteral("x"));
        f.click(w.Button4);
        desktop::messages::setTestHook({});
        QCOMPARE(seen, (Places{410, 175, 150, 32, 115, 176, 286, 566, 180}));
    }

    void oddWidthPlacesLikeTheEvenOne()
    {
        MainWindowFixture f;
        f.open();
        f.w().resize(411, f.w().height());
        f.click(f.w().Button7);
        f.click(f.w().Button1); // sets 410 again
        QCOMPARE(f.w().width(), 410);
        QCOMPARE(f.w().Button7->x(), 40);
    }

    void userResizeKeepsHeightAndReturnsToTheWidth()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        w.resize(900, 700);
        QCOMPARE(w.Memo2->geometry(), QRect(0, 153, 900, 700 - 153 - 61));
        f.click(w.Button7);
        f.click(w.Button2);
        QCOMPARE(w.size(), QSize(680, 700));
        QCOMPARE(w.Panel2->geometry(), QRect(0, 700 - 61, 680, 41));
        QCOMPARE(w.Panel4->geometry(), QRect(0, 680, 680, 20));
    }

    // Both views wrap a line at their width: at spaces, and a word longer than a row where it
    // must. Neither has a horizontal scroll bar.
    void viewsWrapAtWordsAndBreakLongWords_data()
    {
        QTest::addColumn<bool>("plaintextView");
        QTest::addColumn<QString>("text");
        QString words;
        for (int i = 0; words.size() < 600; ++i)
            words += QStringLiteral("Wort%1 ").arg(i * 7919 % 100000);
        const QString address =
            QStringLiteral("https://example.org/") + QString(300, u'x') + QStringLiteral("/ende");
        for (const bool plaintextView : {true, false}) {
            const char* view = plaintextView ? "plaintext view" : "ciphertext view";
            QTest::addRow("%s, words", view) << plaintextView << words.trimmed();
            QTest::addRow("%s, an address", view) << plaintextView << address;
        }
    }
    void viewsWrapAtWordsAndBreakLongWords()
    {
        QFETCH(bool, plaintextView);
        QFETCH(QString, text);
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        f.click(w.Button7);
        f.click(plaintextView ? w.Button1 : w.Button2);
        QPlainTextEdit* view = plaintextView ? static_cast<QPlainTextEdit*>(w.Memo1) : w.Memo2;
        view->setPlainText(text);
        w.grab();
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        const QTextBlock block = view->document()->firstBlock();
        const QTextLayout* layout = block.layout();
        QVERIFY2(layout->lineCount() > 1, qPrintable(QString::number(layout->lineCount())));
        const bool words = text.contains(u' ');
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            QVERIFY(row.naturalTextWidth() <= view->viewport()->width());
            const qsizetype end = row.textStart() + row.textLength();
            if (words && end < text.size())
                QCOMPARE(text[end - 1], u' '); // no word is broken
        }
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
