#include "desktop/AccessibleRole.h"

#include "desktop/TextDocumentAccessible.h"

#include <QAccessibleWidget>
#include <QTextEdit>
#include <QWidget>

namespace desktop {
namespace {

constexpr char RoleProperty[] = "chiffrolanAccessibleRole";

// Asked for every object that a screen reader reaches, once for each class from its own upwards:
// answers for a widget with a role of its own at its own class, and leaves every other to Qt.
QAccessibleInterface* interfaceWithRole(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    const auto accessibleRole = static_cast<QAccessible::Role>(role.toInt());
    if (auto* text = qobject_cast<QTextEdit*>(widget);
        text && accessibleRole == QAccessible::Document)
        return new TextDocumentAccessible(text);
    return new QAccessibleWidget(widget, accessibleRole);
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    QAccessible::installFactory(interfaceWithRole); // once: Qt keeps each factory once
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

} // namespace desktop
