#include "platform/KeyCharacter.h"

#include <QKeyEvent>

namespace platform {

std::optional<char16_t> typedCharacter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Escape:
        return u'\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    const char16_t first = text.front().unicode();
    // Any other control character comes from a key that edits or moves, never one that types.
    if (first < 0x20 || first == 0x7F)
        return std::nullopt;
    return first;
}

} // namespace platform
