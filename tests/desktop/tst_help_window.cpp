#include "desktop/HelpViewer.h"
#include "desktop/HelpWindow.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

using desktop::HelpWindow;

namespace {

const QString Page = QStringLiteral("<html><head><title>Kapitel</title></head><body>"
                                    "<h1>Chiffrolan-Hilfe</h1><p>Erste Zeile des Textes.</p>"
                                    "<p>Kein kryptografischer Schutz.</p></body></html>");

// A help window with a page, shown and active.
std::unique_ptr<HelpWindow> shownWindow()
{
    auto window = std::make_unique<HelpWindow>();
    window->viewer()->setHtml(Page);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

} // namespace

// The help window as its readers meet it: a frame around a document, closed by the keys readers
// of help use, on the screen however small.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void closesWithEscAndCtrlW_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Strg+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void closesWithEscAndCtrlW()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto window = shownWindow();
        QVERIFY(window);
        window->viewer()->setFocus();
        QTest::keyClick(window->viewer(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!window->isVisible());
        // Closed, not gone: the next call of the help shows it again.
        QCOMPARE(window->viewer()->toPlainText().left(16), QStringLiteral("Chiffrolan-Hilfe"));
    }

    // Other keys are the page's: they scroll and select, and leave the window open.
    void otherKeysLeaveItOpen()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->viewer()->setFocus();
        for (const auto key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_W, Qt::Key_Q})
            QTest::keyClick(window->viewer(), key);
        QTest::keyClick(window->viewer(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(window->isVisible());
    }

    // Screen readers meet a frame named by the page's title, with a document inside that they read
    // line by line and word by word.
    void isAFrameWithADocument()
    {
        auto window = shownWindow();
        QVERIFY(window);
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(frame->role(), QAccessible::Window);
        // The frame bears the title the pages give (the page's and the file's, as they load).
        window->viewer()->setWindowTitle(QStringLiteral("Kapitel – Chiffrolan-Hilfe"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Kapitel – Chiffrolan-Hilfe"));
        QAccessibleInterface* document = QAccessible::queryAccessibleInterface(window->viewer());
        QCOMPARE(document->role(), QAccessible::Document);
        QCOMPARE(document->parent()->object(), window.get());
        QCOMPARE(document->text(QAccessible::Name), QStringLiteral("Kapitel"));

        QAccessibleTextInterface* text = document->textInterface();
        QVERIFY(text);
        const QString plain = window->viewer()->toPlainText();
        QCOMPARE(text->characterCount(), plain.size());
        QCOMPARE(text->text(0, text->characterCount()), plain);
        const int second = plain.indexOf(QStringLiteral("Erste"));
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(second + 2, QAccessible::WordBoundary, &start, &end).trimmed(),
                 QStringLiteral("Erste"));
        QCOMPARE(start, second);
        QCOMPARE(text->textAtOffset(second, QAccessible::LineBoundary, &start, &end).trimmed(),
                 QStringLiteral("Erste Zeile des Textes."));

        // The caret and the selection are the view's.
        text->setCursorPosition(second);
        QCOMPARE(window->viewer()->textCursor().position(), second);
        QCOMPARE(text->cursorPosition(), second);
        text->setSelection(0, second, second + 5);
        QCOMPARE(window->viewer()->textCursor().selectedText(), QStringLiteral("Erste"));
        QCOMPARE(text->selectionCount(), 1);
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);

        // A character's place on the screen, and the character at a place.
        const QRect place = text->characterRect(second);
        QVERIFY(place.isValid());
        QVERIFY(QRect(window->viewer()->mapToGlobal(QPoint(0, 0)), window->viewer()->size())
                    .contains(place.center()));
        QCOMPARE(text->offsetAtPoint(place.topLeft() + QPoint(1, place.height() / 2)), second);
        QCOMPARE(text->characterRect(-1), QRect());
        QCOMPARE(text->characterRect(text->characterCount()), QRect());
    }

    // The window goes with its pages, as when the program deletes them.
    void goesWithItsPages()
    {
        auto window = shownWindow();
        QVERIFY(window);
        QPointer<HelpWindow> watched = window.release();
        delete watched->viewer();
        QTRY_VERIFY(watched.isNull());
    }

    // 660 x 600 where it fits; on a smaller screen as much as the screen leaves.
    void startsAtItsSizeOnTheScreen()
    {
        HelpWindow window;
        const QRect available = window.screen()->availableGeometry();
        QCOMPARE(window.width(), std::min(660, available.width() - 8));
        QCOMPARE(window.height(), std::min(600, available.height() - 36));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_help_window.moc"
