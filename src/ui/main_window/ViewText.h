#pragma once

#include <QString>

class QPlainTextEdit;

// A text view's text as the user put it in: every character as it stands, no-break spaces
// included, with a line feed where the view breaks a line. (QPlainTextEdit::toPlainText turns
// no-break spaces into spaces.)
QString viewText(const QPlainTextEdit& view);
