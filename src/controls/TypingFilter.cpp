#include "controls/TypingFilter.h"

#include "controls/EditMenu.h"
#include "controls/KeyCharacter.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace controls {

TypingFilter::TypingFilter(QLineEdit* field, CharacterFilter filter)
    : QObject(field), m_field(field), m_filter(std::move(filter))
{
    field->installEventFilter(this);
}

bool TypingFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress)
            return keyPress(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod)
            return inputMethod(*static_cast<QInputMethodEvent*>(event));
        if (event->type() == QEvent::ContextMenu)
            return contextMenu(*static_cast<QContextMenuEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool TypingFilter::keyPress(const QKeyEvent& event)
{
    const QString typed = typedCharacters(event);
    if (typed.isEmpty())
        return false; // a key that edits or moves: the field's own
    if (typed == u"\b") {
        char16_t character = u'\b';
        m_filter(character);
        return character != u'\b'; // the field deletes as a backspace does
    }
    // The field never sees the key: what it would insert, and what a control character would
    // command (Ctrl+V a paste, Ctrl+Z an undo), comes only from the filter.
    type(typed);
    return true;
}

// Composed characters and an input method's text come as a commit. The field applies a commit in
// this order: the text the commit replaces goes, the committed text comes in at the caret, and the
// new composition is shown; so does this, with the committed text through the filter.
bool TypingFilter::inputMethod(const QInputMethodEvent& event)
{
    if (event.commitString().isEmpty())
        return false; // composing: shown in the field, but not yet its text
    if (event.replacementLength() != 0) {
        QInputMethodEvent replaced;
        replaced.setCommitString(QString(), event.replacementStart(), event.replacementLength());
        QCoreApplication::sendEvent(m_field, &replaced);
    }
    type(event.commitString());
    QInputMethodEvent composing(event.preeditString(), event.attributes());
    QCoreApplication::sendEvent(m_field, &composing);
    return true;
}

// The field's own menu, in German. It names no keys: Ctrl+V and the others type control
// characters, which the filter sees and the field never gets.
bool TypingFilter::contextMenu(const QContextMenuEvent& event)
{
    QMenu* menu = m_field->createStandardContextMenu();
    germanEditMenu(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPos());
    return true;
}

void TypingFilter::type(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the 16-bit range counts once, by its first half.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString original = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        char16_t character = original.front().unicode();
        m_filter(character);
        if (character == 0)
            continue;
        m_field->insert(character == original.front().unicode() ? original
                                                                : QString(QChar(character)));
    }
}

} // namespace controls
