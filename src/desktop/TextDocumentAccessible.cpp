#include "desktop/TextDocumentAccessible.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace desktop {

// A document's offsets are its cursor positions: one for each character, one for each paragraph's
// end (a line feed in its plain text) and one for each picture (U+FFFC).
TextDocumentAccessible::TextDocumentAccessible(QTextEdit* view)
    : QAccessibleWidget(view, QAccessible::Document)
{
}

QTextEdit* TextDocumentAccessible::view() const
{
    return static_cast<QTextEdit*>(widget());
}

void* TextDocumentAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// A document is named by its title, as a window is; the name the program gave it comes first.
QString TextDocumentAccessible::text(QAccessible::Text kind) const
{
    QString given = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && given.isEmpty())
        return view()->documentTitle();
    return given;
}

void TextDocumentAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const QTextCursor cursor = view()->textCursor();
    const bool exists = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = exists ? cursor.selectionStart() : 0;
    *endOffset = exists ? cursor.selectionEnd() : 0;
}

int TextDocumentAccessible::selectionCount() const
{
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void TextDocumentAccessible::addSelection(int startOffset, int endOffset)
{
    select(startOffset, endOffset);
}

void TextDocumentAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = view()->textCursor();
    cursor.clearSelection();
    view()->setTextCursor(cursor);
}

void TextDocumentAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

int TextDocumentAccessible::cursorPosition() const
{
    return view()->textCursor().position();
}

void TextDocumentAccessible::setCursorPosition(int position)
{
    select(position, position);
}

QString TextDocumentAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset < 0 ? count : endOffset, startOffset, count);
    QTextCursor cursor(view()->document());
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    // A paragraph's end reads as a line feed, as in the document's plain text.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

int TextDocumentAccessible::characterCount() const
{
    // The last paragraph's end is no character of the text.
    return view()->document()->characterCount() - 1;
}

QRect TextDocumentAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    QTextCursor cursor(view()->document());
    cursor.setPosition(offset);
    QRect place = view()->cursorRect(cursor);
    cursor.setPosition(offset + 1);
    const QRect next = view()->cursorRect(cursor);
    // The character ends where the next one begins, when both stand on one row.
    place.setWidth(next.top() == place.top() ? std::max(1, next.left() - place.left()) : 1);
    return QRect(view()->viewport()->mapToGlobal(place.topLeft()), place.size());
}

int TextDocumentAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inView = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(inView))
        return -1;
    return view()->cursorForPosition(inView).position();
}

void TextDocumentAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    select(endIndex, startIndex);
    view()->ensureCursorVisible();
}

// No attributes of its own: the whole text is one run.
QString TextDocumentAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    const bool inside = offset >= 0 && offset <= characterCount();
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? characterCount() : -1;
    return {};
}

void TextDocumentAccessible::select(int anchor, int position)
{
    const int count = characterCount();
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(anchor, 0, count));
    cursor.setPosition(std::clamp(position, 0, count), QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

} // namespace desktop
