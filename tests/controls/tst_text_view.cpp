// The text view with long lines kept in pieces: what goes in comes out as it was, however it goes
// in, and the keys, the clipboard and the undo history know nothing of the pieces.
#include "controls/TextPieces.h"
#include "controls/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using controls::TextView;
namespace pieces = controls::pieces;

namespace {

constexpr int Length = pieces::Length;

// Letters without a blank, so that a piece can end only where it must.
QString word(qsizetype length, char16_t first = u'a')
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(first + i % 26));
    return text;
}

// Words of one to nine letters between single spaces.
QString words(qsizetype length)
{
    QString text = word(length);
    for (qsizetype i = 0, next = 3; next < length; next += 2 + (i++ * 7) % 9)
        text[next] = u' ';
    return text;
}

// The paragraphs of the view's document: the pieces.
QList<QTextBlock> blocksOf(const TextView& view)
{
    QList<QTextBlock> blocks;
    for (QTextBlock block = view.document()->firstBlock(); block.isValid(); block = block.next())
        blocks.append(block);
    return blocks;
}

// The position in the text that a position in the document stands for.
int textPosition(const TextView& view, int position)
{
    int breaks = 0;
    for (const QTextBlock& block : blocksOf(view)) {
        if (block.position() <= position && pieces::continuesLine(block))
            ++breaks;
    }
    return position - breaks;
}

// The document position of the first piece break, at its start (`after` false) or behind it.
int firstPieceBreak(const TextView& view, bool after)
{
    for (const QTextBlock& block : blocksOf(view)) {
        if (pieces::continuesLine(block))
            return after ? block.position() : block.position() - 1;
    }
    return -1;
}

void settle()
{
    QCoreApplication::processEvents(); // the view orders its pieces after each change
}

void placeCaret(TextView& view, int position)
{
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(position);
    view.setTextCursor(cursor);
}

// The pieces are in order: each within twice the length, none empty but an empty line, none
// beginning inside a character; a piece that can end at a blank ends at one.
void checkPieces(const TextView& view)
{
    const QList<QTextBlock> blocks = blocksOf(view);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString text = blocks[i].text();
        QVERIFY2(text.size() <= 2 * Length, qPrintable(QString::number(text.size())));
        const bool continues = pieces::continuesLine(blocks[i]);
        const bool continued = i + 1 < blocks.size() && pieces::continuesLine(blocks[i + 1]);
        if (continues || continued)
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(i)));
        if (continues)
            QVERIFY(!text.front().isLowSurrogate() && !text.front().isMark());
    }
}

} // namespace

class TestTextView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TextView> m_view;
    TextView& view() { return *m_view; }

    void insertByPaste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        view().paste();
        settle();
    }

    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
        settle();
    }

private slots:
    void init()
    {
        m_view = std::make_unique<TextView>();
        m_view->resize(400, 300);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QGuiApplication::clipboard()->clear();
    }

    // Every way in: the text comes out as it went in, the long lines in pieces.
    void textComesOutAsItWentIn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // the text, with line feeds for its line breaks
        const QString spaced = words(30'000);
        const QString unspaced = word(30'000);
        // Characters that must stay whole around where a piece would end without a blank.
        QString whole = word(3 * Length);
        for (qsizetype at = 100; at + 3 < whole.size(); at += 97) {
            whole[at] = QChar(0xD83D); // U+1F600, a surrogate pair
            whole[at + 1] = QChar(0xDE00);
            whole[at + 2] = QChar(0x0301); // a combining accent on it
        }
        const QString mixed = QStringLiteral("kurz\r\n") + spaced + QStringLiteral("\r") +
                              unspaced + QStringLiteral("\u2029\u00A0geschützt\u00A0") +
                              QStringLiteral("\u2028") + words(9000) + QStringLiteral("\n\n");
        QString mixedOut = mixed;
        mixedOut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (QChar& c : mixedOut) {
            if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u'\n';
        }
        for (const char* way : {"set", "set in parts", "paste", "insert"}) {
            QTest::addRow("%s: words", way) << QString::fromLatin1(way) << spaced << spaced;
            QTest::addRow("%s: one word", way) << QString::fromLatin1(way) << unspaced << unspaced;
            QTest::addRow("%s: characters kept whole", way)
                << QString::fromLatin1(way) << whole << whole;
            QTest::addRow("%s: lines of every kind", way)
                << QString::fromLatin1(way) << mixed << mixedOut;
        }
    }
    void textComesOutAsItWentIn()
    {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        if (way == u"set") {
            view().setPlainText(text);
        } else if (way == u"set in parts") { // a line per part, as the runs hand them over
            QStringList parts;
            for (qsizetype start = 0; start < text.size();) {
                const qsizetype lineFeed = text.indexOf(u'\n', start);
                const qsizetype end = lineFeed < 0 ? text.size() : lineFeed + 1;
                parts.append(text.mid(start, end - start));
                start = end;
            }
            view().setPlainText(parts);
        } else if (way == u"paste") {
            QGuiApplication::clipboard()->setText(text);
            view().paste();
        } else {
            view().insertPlainText(text);
        }
        settle();
        QCOMPARE(view().text(), expected);
        QString plain = expected;
        plain.replace(QChar::Nbsp, u' ');
        QCOMPARE(view().toPlainText(), plain);
        QVERIFY(view().document()->blockCount() > 2);
        checkPieces(view());

        // The pieces of a line with blanks end at one.
        if (text == words(30'000)) {
            for (const QTextBlock& block : blocksOf(view())) {
                if (pieces::continuesLine(block.next()))
                    QVERIFY(block.text().endsWith(u' '));
            }
        }

        // A copy of everything is the text, as Qt's plain text gives it.
        view().selectAll();
        view().copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), plain);
    }

    // Caret moves and deletions at a piece's edge act on the character beyond it.
    void keysStepOverPieceBreaks_data()
    {
        QTest::addColumn<bool>("afterBreak"); // the caret behind the break, else before it
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("caretMoves"); // in the text, from where it stood
        QTest::addColumn<int>("removed");    // which character went, from the caret; 0 none
        QTest::newRow("Left behind the break") << true << int(Qt::Key_Left) << -1 << 0;
        QTest::newRow("Right before the break") << false << int(Qt::Key_Right) << 1 << 0;
        QTest::newRow("Left before the break") << false << int(Qt::Key_Left) << -1 << 0;
        QTest::newRow("Right behind the break") << true << int(Qt::Key_Right) << 1 << 0;
        QTest::newRow("Backspace behind the break") << true << int(Qt::Key_Backspace) << -1 << -1;
        QTest::newRow("Delete before the break") << false << int(Qt::Key_Delete) << 0 << 1;
    }
    void keysStepOverPieceBreaks()
    {
        QFETCH(bool, afterBreak);
        QFETCH(int, key);
        QFETCH(int, caretMoves);
        QFETCH(int, removed);
        const QString text = word(3 * Length);
        view().setPlainText(text);
        const int start = firstPieceBreak(view(), afterBreak);
        QVERIFY(start > 0);
        placeCaret(view(), start);
        const int at = textPosition(view(), start);

        type(key);
        QCOMPARE(textPosition(view(), view().textCursor().position()), at + caretMoves);
        QString expected = text;
        if (removed != 0)
            expected.remove(removed < 0 ? at - 1 : at, 1);
        QCOMPARE(view().text(), expected);

        // What is typed now lands where the caret stands in the text.
        QTest::keyClicks(m_view.get(), QStringLiteral("XY"));
        settle();
        expected.insert(at + caretMoves, QStringLiteral("XY"));
        QCOMPARE(view().text(), expected);
    }

    // Enter breaks the line wherever the caret stands, a piece's edges included, and leaves no
    // empty row behind.
    void enterBreaksTheLine_data()
    {
        QTest::addColumn<int>("where"); // -1 before a break, 1 behind it, 0 inside a piece
        QTest::newRow("before a break") << -1;
        QTest::newRow("behind a break") << 1;
        QTest::newRow("inside a piece") << 0;
    }
    void enterBreaksTheLine()
    {
        QFETCH(int, where);
        const QString text = word(5 * Length);
        view().setPlainText(text);
        const int position =
            where == 0 ? firstPieceBreak(view(), true) + 10 : firstPieceBreak(view(), where > 0);
        placeCaret(view(), position);
        const int at = textPosition(view(), position);
        type(Qt::Key_Return);
        QCOMPARE(view().text(), text.left(at) + u'\n' + text.mid(at));
        checkPieces(view());
        QVERIFY(!pieces::continuesLine(view().textCursor().block()));
        QCOMPARE(view().textCursor().positionInBlock(), 0);

        type(Qt::Key_Backspace); // joins the lines again
        QCOMPARE(view().text(), text);
        checkPieces(view());
    }

    // A selection over a piece break copies and cuts as the text it stands for.
    void selectionOverABreakIsTheText()
    {
        const QString text = word(3 * Length);
        view().setPlainText(text);
        const int breakAt = firstPieceBreak(view(), false);
        placeCaret(view(), breakAt - 2);
        for (int i = 0; i < 4; ++i)
            type(Qt::Key_Right, Qt::ShiftModifier);
        const int at = textPosition(view(), breakAt);
        view().cut();
        settle();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(at - 2, 4));
        QCOMPARE(view().text(), text.left(at - 2) + text.mid(at + 2));
        view().paste();
        settle();
        QCOMPARE(view().text(), text);
    }

    // A removal that begins where a paragraph begins and ends in another: the paragraph left at
    // its place continues a line or starts one as the text says, however the text went.
    void removalsFromAParagraphStart_data()
    {
        QTest::addColumn<bool>("fromPiece"); // from a piece's start, else from a line's start
        QTest::addColumn<QString>("how");
        for (const char* how : {"Delete", "typing", "cut", "paste"}) {
            QTest::addRow("from a line's start into a piece, %s", how)
                << false << QString::fromLatin1(how);
            QTest::addRow("from a piece's start into the next line, %s", how)
                << true << QString::fromLatin1(how);
        }
    }
    void removalsFromAParagraphStart()
    {
        QFETCH(bool, fromPiece);
        QFETCH(QString, how);
        const QString first = QStringLiteral("kurz");
        const QString second = word(3 * Length);
        const QString third = word(3 * Length, u'A');
        const QString text = first + u'\n' + second + u'\n' + third;
        view().setPlainText(text);
        const QList<QTextBlock> blocks = blocksOf(view());
        QCOMPARE(blocks.size(), 7);
        // From the second line's start to inside its second piece, or from its second piece's
        // start to inside the third line.
        const QTextBlock start = fromPiece ? blocks[2] : blocks[1];
        const QTextBlock end = fromPiece ? blocks[4] : blocks[2];
        QTextCursor cursor(view().document());
        cursor.setPosition(start.position());
        cursor.setPosition(end.position() + 5, QTextCursor::KeepAnchor);
        const int from = textPosition(view(), start.position());
        const int to = textPosition(view(), end.position() + 5);
        view().setTextCursor(cursor);
        if (how == u"Delete")
            type(Qt::Key_Delete);
        else if (how == u"typing")
            QTest::keyClick(m_view.get(), Qt::Key_X);
        else if (how == u"cut")
            view().cut(); // as the context menu does it
        else
            insertByPaste(QStringLiteral("x"));
        settle();
        QString expected = text;
        expected.replace(from, to - from,
                         how == u"typing" || how == u"paste" ? QStringLiteral("x") : QString());
        QCOMPARE(view().text(), expected);
        checkPieces(view());

        view().undo();
        settle();
        QCOMPARE(view().text(), text);
        view().redo();
        settle();
        QCOMPARE(view().text(), expected);
    }

    // The undo history goes back and forth over a paste, a long text an input method commits
    // (which grows a piece until it is cut), Enter, and the cuts and joins that came with them.
    void undoAndRedoGiveEachTextBack()
    {
        view().setPlainText(QStringLiteral("vorher"));
        QStringList states{view().text()};
        placeCaret(view(), 3);
        QGuiApplication::clipboard()->setText(word(3 * Length));
        view().paste();
        settle();
        states.append(view().text());

        placeCaret(view(), Length);
        QInputMethodEvent commit;
        commit.setCommitString(word(2 * Length + 100, u'A'));
        QCoreApplication::sendEvent(m_view.get(), &commit);
        settle();
        states.append(view().text());
        checkPieces(view());

        placeCaret(view(), 3 * Length);
        type(Qt::Key_Return);
        states.append(view().text());

        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            view().undo();
            settle();
            QCOMPARE(view().text(), states[i]);
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            view().redo();
            settle();
            QCOMPARE(view().text(), states[i]);
            checkPieces(view());
        }
    }

    // Pieces that have shrunk are joined again once they fit into one; the text stays as it is.
    void shrunkPiecesAreJoined()
    {
        const QString text = word(4 * Length);
        view().setPlainText(text);
        const QList<QTextBlock> blocks = blocksOf(view());
        QCOMPARE(blocks.size(), 4);
        QCOMPARE(blocks[0].length() - 1, Length);
        const auto shrink = [this](const QTextBlock& block) {
            QTextCursor cursor(view().document());
            cursor.setPosition(block.position() + 10);
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            settle();
        };
        shrink(blocks[1]);
        QCOMPARE(view().document()->blockCount(), 4); // with the first, it is still too long
        shrink(blocks[0]);
        QCOMPARE(view().document()->blockCount(), 3);
        QCOMPARE(view().text(), text.left(10) + text.mid(Length, 10) + text.mid(2 * Length));
        checkPieces(view());
    }

    // The view wraps at its width: at blanks, and inside a word longer than a row; it has no
    // horizontal scroll bar. Every piece of a long line is wrapped the same way.
    void wrapsAtBlanksAndBreaksLongWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blanks");
        QTest::newRow("words") << words(400) << true;
        QTest::newRow("an address") << QStringLiteral("https://") + word(300) << false;
        QTest::newRow("a long line of words") << words(3 * Length) << true;
        QTest::newRow("a long line without a blank") << word(3 * Length) << false;
    }
    void wrapsAtBlanksAndBreaksLongWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, blanks);
        view().setPlainText(text);
        view().grab(); // lays out what is shown
        QCOMPARE(view().horizontalScrollBar()->isVisible(), false);
        const qreal width = view().viewport()->width();
        int rows = 0;
        for (QTextBlock block = view().document()->firstBlock(); block.isValid();
             block = block.next()) {
            view().document()->documentLayout()->blockBoundingRect(block); // laid out
            const QTextLayout* layout = block.layout();
            const QString blockText = block.text();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                ++rows;
                QVERIFY2(line.naturalTextWidth() <= width, qPrintable(QString::number(i)));
                const qsizetype end = line.textStart() + line.textLength();
                if (blanks && end < blockText.size())
                    QCOMPARE(blockText[end - 1], u' '); // a row ends at a blank
            }
        }
        QVERIFY(rows > 3);
    }
};

QTEST_MAIN(TestTextView)
#include "tst_text_view.moc"
