#pragma once

#include <QAccessibleWidget>

class QTextEdit;

namespace desktop {

// A text view as screen readers meet a document: announced as one, with its text, its caret and
// selection and the places of its characters on the screen, so that a screen reader reads it line
// by line, word by word, and follows the caret.
class TextDocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextDocumentAccessible(QTextEdit* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QTextEdit* view() const;
    void select(int anchor, int position);
};

} // namespace desktop
