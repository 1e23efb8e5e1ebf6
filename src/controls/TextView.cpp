#include "controls/TextView.h"

#include "controls/TextPieces.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace controls {
namespace {

bool matchesAny(const QKeyEvent& event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&event](QKeySequence::StandardKey key) { return event.matches(key); });
}

bool deletesBackwards(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) ||
           matchesAny(event, {QKeySequence::Backspace, QKeySequence::DeleteStartOfWord});
}

bool deletesForwards(const QKeyEvent& event)
{
    return matchesAny(event, {QKeySequence::Delete, QKeySequence::DeleteEndOfWord,
                              QKeySequence::DeleteEndOfLine});
}

bool movesByCharacterOrWord(const QKeyEvent& event)
{
    return matchesAny(event, {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                              QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                              QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                              QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord});
}

// Whether a text holds a line too long for one piece.
bool hasLongLine(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = pieces::isLineBreak(c) ? 0 : run + 1;
        if (run > 2 * pieces::Length)
            return true;
    }
    return false;
}

// Marks the view's own changes for as long as it lives: they leave the pieces in order.
class OwnEdit
{
public:
    explicit OwnEdit(bool& flag) : m_flag(flag), m_before(std::exchange(flag, true)) {}
    ~OwnEdit() { m_flag = m_before; }
    OwnEdit(const OwnEdit&) = delete;
    OwnEdit& operator=(const OwnEdit&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent)
{
    // The pieces rely on wrapping: unwrapped, each would stand on a row of its own.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChange, this, &TextView::noteChange);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &TextView::keepShapesWhereTheCaretIs);
}

QString TextView::text() const
{
    return pieces::text(*document(), pieces::Form::Raw);
}

int TextView::endOfFirstLine() const
{
    return pieces::endOfFirstLine(*document());
}

QString TextView::toPlainText() const
{
    return pieces::text(*document(), pieces::Form::Plain);
}

void TextView::setPlainText(const QString& text)
{
    // Qt's own, which also empties the undo history, for every text but one with a long line.
    const bool inPieces = hasLongLine(text);
    OwnEdit own(m_ownEdit);
    QPlainTextEdit::setPlainText(inPieces ? QString() : text);
    if (!inPieces)
        return;
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    pieces::insertText(cursor, text);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

void TextView::setPlainText(QStringList parts)
{
    OwnEdit own(m_ownEdit);
    QPlainTextEdit::setPlainText(QString());
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    // Qt's own insertion of the lines, quicker than one line at a time; the long lines are cut
    // into pieces before the edit ends, so the view never lays them out whole.
    cursor.beginEditBlock();
    bool longLine = false;
    for (QString& part : parts) {
        longLine = longLine || hasLongLine(part);
        cursor.insertText(std::exchange(part, QString()));
    }
    if (longLine)
        pieces::order(*document(), 0, cursor.position());
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

void TextView::insertPlainText(const QString& text)
{
    insertAtCursor(text);
}

void TextView::insertAtCursor(QStringView text)
{
    QTextCursor cursor = textCursor();
    {
        OwnEdit own(m_ownEdit);
        pieces::insertText(cursor, text);
    }
    setTextCursor(cursor);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Qt's own line break would give the new paragraph the mark of the piece it is cut from.
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        insertAtCursor(u"\n");
        ensureCursorVisible();
        event->accept();
        return;
    }
    // At a piece's edge the key deletes the character behind the break, not the break.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        if (deletesBackwards(*event) && cursor.atBlockStart() &&
            pieces::continuesLine(cursor.block())) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(cursor);
        } else if (deletesForwards(*event) && cursor.atBlockEnd() &&
                   pieces::continuesLine(cursor.block().next())) {
            cursor.movePosition(QTextCursor::NextCharacter);
            setTextCursor(cursor);
        }
    }
    // A step over a piece's break alone is no step for the user: the key goes on to the next.
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    if (movesByCharacterOrWord(*event) && onlyPieceBreakBetween(before, textCursor().position()))
        QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (isReadOnly() || std::none_of(commit.cbegin(), commit.cend(), pieces::isLineBreak)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // A committed text with a line break goes in as a paste does; the new pre-edit text, if any,
    // as the input method gave it.
    QTextCursor cursor = textCursor();
    if (event->replacementLength() > 0) {
        cursor.setPosition(cursor.position() + event->replacementStart());
        cursor.setPosition(cursor.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
    insertAtCursor(commit);
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&rest);
    event->accept();
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source)
        return;
    const QString text = source->text();
    if (text.isNull())
        return;
    insertAtCursor(text);
    ensureCursorVisible();
}

QMimeData* TextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    if (!pieces::piecesMeetBetween(*document(), from, to))
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(pieces::text(*document(), from, to, pieces::Form::Plain));
    return data;
}

// The user's changes (typing, deleting, cutting, a drag that moves text, an input method) and the
// undo history's: the pieces around them are set in order at the end of the event that made them,
// or soon after a change from elsewhere.
void TextView::noteChange(int from, int removed, int added)
{
    if (m_ownEdit)
        return;
    const int last = document()->characterCount() - 1;
    const auto at = [this, last](int position) {
        QTextCursor cursor(document());
        cursor.setPosition(std::min(position, last));
        return cursor;
    };
    if (removed > 0)
        m_removals.append(at(from));
    if (!std::exchange(m_orderPending, true)) {
        m_changedFrom = at(from);
        m_changedTo = at(from + added);
        QMetaObject::invokeMethod(this, &TextView::orderPieces, Qt::QueuedConnection);
        return;
    }
    if (from < m_changedFrom.position())
        m_changedFrom = at(from);
    if (from + added > m_changedTo.position())
        m_changedTo = at(from + added);
}

void TextView::orderPieces()
{
    if (!std::exchange(m_orderPending, false))
        return;
    const int from = m_changedFrom.position();
    const int to = m_changedTo.position();
    QList<int> removals;
    for (const QTextCursor& removal : std::as_const(m_removals))
        removals.append(removal.position());
    m_changedFrom = m_changedTo = QTextCursor();
    m_removals.clear();

    OwnEdit own(m_ownEdit);
    // Right after an undo the text stands as the undo history has it, marks included: a change now
    // would end the way back through it (redo).
    if (document()->availableRedoSteps() > 0 ||
        !pieces::needsOrder(*document(), from, to, removals)) {
        pieces::noteContinuations(*document(), from, to);
        return;
    }
    // One step of the undo history with the change that made it necessary.
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    pieces::order(*document(), from, to, removals);
    cursor.endEditBlock();
}

bool TextView::event(QEvent* event)
{
    const QPointer<TextView> alive(this); // an event may end the view (a deferred delete)
    const bool handled = QPlainTextEdit::event(event);
    if (alive)
        orderPieces();
    return handled;
}

bool TextView::viewportEvent(QEvent* event)
{
    const QPointer<TextView> alive(this);
    const bool handled = QPlainTextEdit::viewportEvent(event);
    if (alive)
        orderPieces();
    return handled;
}

// Qt shapes a paragraph's text again for every drawing and every look at the caret's place, a
// dozen times for a key press and twice a second for the caret's blinking, and throws the glyphs
// away after each. The paragraph the caret stands in keeps them: typing there shapes it once.
void TextView::keepShapesWhereTheCaretIs()
{
    const QTextBlock block = textCursor().block();
    if (!m_shapesKept.isNull()) {
        if (m_shapesKept.block() == block)
            return;
        m_shapesKept.block().layout()->setCacheEnabled(false);
    }
    block.layout()->setCacheEnabled(true);
    m_shapesKept = QTextCursor(block);
}

bool TextView::onlyPieceBreakBetween(int from, int to) const
{
    if (std::abs(to - from) != 1)
        return false;
    const QTextBlock block = document()->findBlock(std::max(from, to));
    return block.position() == std::max(from, to) && pieces::continuesLine(block);
}

} // namespace controls
