#include "controls/EditMenu.h"

#include <QAction>
#include <QMenu>

namespace controls {

void germanEditMenu(QMenu& menu)
{
    // Qt's own names of the entries, and the German ones of the desktop's edit menus.
    static const std::pair<QStringView, QStringView> names[] = {
        {u"&Undo", u"&Rückgängig"},          {u"&Redo", u"&Wiederherstellen"},
        {u"Cu&t", u"&Ausschneiden"},         {u"&Copy", u"&Kopieren"},
        {u"&Paste", u"&Einfügen"},           {u"Delete", u"&Löschen"},
        {u"Select All", u"Alles &markieren"}};
    for (QAction* action : menu.actions()) {
        const QString name = action->text().section(u'\t', 0, 0);
        action->setText(name);
        for (const auto& [qt, german] : names) {
            if (name == qt)
                action->setText(german.toString());
        }
    }
}

} // namespace controls
