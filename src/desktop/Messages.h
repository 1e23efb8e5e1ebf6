#pragma once

#include <QString>
#include <functional>

class QWidget;

// The program's three modal message boxes. Every box goes through here, so that tests can record
// and answer them without showing anything.
namespace desktop::messages {

enum class Kind {
    Plain,       // the text, one OK button, the application's title as caption
    Information, // caption "Informationen", the information icon, one OK button
    Error,       // the default error box for an error that left an event handler
};

struct Message
{
    Kind kind;
    QString caption;
    QString text;
};

// The plain message box.
void showMessage(const QString& text);
// The information box.
void showInformation(const QString& text);
// The default error box; a period is appended to a text whose last character comes after '.'.
// A detail (a file error's file and reason) follows on a line of its own, ended the same way.
void showError(const QString& text, const QString& detail = {});

// The executable's file name before its first dot, its letters after the first in lower case.
QString applicationTitle();
QString titleFromFileName(QStringView fileName);

// While a hook is set, boxes are handed to it instead of being shown.
using TestHook = std::function<void(const Message&)>;
void setTestHook(TestHook hook);

} // namespace desktop::messages
