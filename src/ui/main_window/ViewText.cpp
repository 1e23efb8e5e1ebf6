#include "ui/main_window/ViewText.h"

#include <QPlainTextEdit>

QString viewText(const QPlainTextEdit& view)
{
    QString text = view.document()->toRawText();
    // The document keeps a paragraph separator between its blocks, and a line separator where
    // Shift+Enter broke a line inside one; both are line breaks to the user.
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}
