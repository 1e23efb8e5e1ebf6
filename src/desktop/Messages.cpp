/*
 * Sends every message box through present(). When a test hook is set, present() hands the message
 * to the hook; otherwise it shows a modal QMessageBox over the active window. The hook lives in a
 * function-local static, so setTestHook and present always share the same one.
 */
#include "desktop/Messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace desktop::messages {
namespace {

TestHook& testHook()
{
    static TestHook hook;
    return hook;
}

void present(Kind kind, const QString& caption, const QString& text)
{
    // An empty std::function tests false, so boxes are shown until setTestHook receives a
    // callable.
    if (testHook()) {
        testHook()(Message{kind, caption, text});
        return;
    }
    const QMessageBox::Icon icon = kind == Kind::Information ? QMessageBox::Information
                                   : kind == Kind::Error     ? QMessageBox::Critical
                                                             : QMessageBox::NoIcon;
    // The active window may be null, in which case the box has no parent.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // Plain text keeps paths and error texts from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void showMessage(const QString& text)
{
    present(Kind::Plain, applicationTitle(), text);
}

void showInformation(const QString& text)
{
    present(Kind::Information, QStringLiteral("Informationen"), text);
}

void showError(const QString& text, const QString& detail)
{
    const auto sentence = [](QString line) {
        // Characters above '.' get a period: "Fehler" becomes "Fehler.", while "Fertig!" ('!' is
        // below '.') and "Ende." stay as they are. An empty line stays empty.
        if (!line.isEmpty() && line.back().unicode() > u'.')
            line += u'.';
        return line;
    };
    present(Kind::Error, applicationTitle(),
            detail.isEmpty() ? sentence(text) : sentence(text) + u'\n' + sentence(detail));
}

QString applicationTitle()
{
    return titleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString titleFromFileName(QStringView fileName)
{
    // The name is cut at its first dot, then all letters but the first are lowered: "ABCDEF.EXE"
    // gives "Abcdef". An empty name gives an empty title.
    const qsizetype dot = fileName.indexOf(u'.');
    const QStringView stem = dot < 0 ? fileName : fileName.left(dot);
    return stem.left(1).toString() + stem.mid(1).toString().toLower();
}

void setTestHook(TestHook hook)
{
    testHook() = std::move(hook);
}

} // namespace desktop::messages
