#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>

namespace controls {

// A multi-line plain text view that wraps its lines at its width, at spaces where it can and
// anywhere in a word longer than a row, and stays quick with lines of millions of characters: it
// keeps a long line in pieces (TextPieces.h). Nothing it gives out knows of the pieces: its text, a
// copy or a drag of a selection; nor do the keys: Backspace and Delete at a piece's edge delete a
// character, Enter breaks the line, the arrow keys move over one character. Screen readers read
// the document as it is kept, and so take a piece's end for a paragraph's.
class TextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);

    // The text as the user put it in: every character as it stands, no-break spaces included, a
    // line feed between lines (also for a line separator, Shift+Enter).
    QString text() const;
    // The position at the end of the text's first line.
    int endOfFirstLine() const;

    // QPlainTextEdit's own, for a view that keeps long lines in pieces: the text as Qt's plain
    // text gives it (a no-break space as a space) and without the pieces' breaks; a text set or
    // inserted with its long lines in pieces.
    QString toPlainText() const;
    void setPlainText(const QString& text);
    // The same for a text given in consecutive parts (a run's result), each but the last ending
    // after a line break: each part is let go once the view holds it, so that the text never lives
    // whole beside the view's own copy.
    void setPlainText(QStringList parts);
    void insertPlainText(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void insertAtCursor(QStringView text);
    void noteChange(int from, int removed, int added);
    void orderPieces();
    // Whether only the break between two pieces lies between the two positions.
    bool onlyPieceBreakBetween(int from, int to) const;
    void keepShapesWhereTheCaretIs();

    // The characters changed since the pieces were last put in order, and where text was removed
    // from them; they move with the text.
    QTextCursor m_changedFrom;
    QTextCursor m_changedTo;
    QList<QTextCursor> m_removals;
    bool m_orderPending = false;
    bool m_ownEdit = false;
    // In the paragraph that keeps its shaped glyphs: the caret's.
    QTextCursor m_shapesKept;
};

} // namespace controls
