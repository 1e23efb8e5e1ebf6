#include "controls/KeyCharacter.h"

#include <QKeyEvent>

namespace controls {
namespace {

constexpr bool isControlCharacter(char16_t c)
{
    return c >= 1 && c <= 31;
}

} // namespace

QString typedCharacters(const QKeyEvent& event)
{
    const bool control = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return control ? QString() : QStringLiteral("\b");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    const QString text = event.text();
    if (!control)
        return text;
    // Ctrl with a letter types the letter's control character (Ctrl+V: 22). Platforms hand such a
    // key over with that character, with the letter or, as X11 does, with no text: the key tells.
    if (text.size() == 1 && isControlCharacter(text.front().unicode()))
        return text;
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Underscore)
        return QString(QChar(char16_t(key & 0x1F)));
    return {};
}

} // namespace controls
