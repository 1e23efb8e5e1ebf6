#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace controls {

// Every character that typing puts into a line edit passes one filter first, one character at a
// time: a key press, a character composed by the keyboard (dead keys, the compose key) and the
// text an input method commits. The filter gets each character before the field has it, and
// discards it by setting it to 0. Backspace, once let through, deletes as usual; control
// characters such as Ctrl+V (22) reach the field only through the filter. The field's own
// editing commands (its context menu, a middle click, Shift+Insert, dragging text in) and text
// the program sets are no typing and pass untouched. The field's context menu is shown in German
// and names no keys.
class TypingFilter : public QObject
{
public:
    using CharacterFilter = std::function<void(char16_t& character)>;

    // Filters the field's typing from now on; the field owns the filter.
    TypingFilter(QLineEdit* field, CharacterFilter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(const QKeyEvent& event);
    bool inputMethod(const QInputMethodEvent& event);
    bool contextMenu(const QContextMenuEvent& event);
    // Each character through the filter, and what it lets through into the field at the caret.
    void type(const QString& text);

    QLineEdit* m_field;
    CharacterFilter m_filter;
};

} // namespace controls
