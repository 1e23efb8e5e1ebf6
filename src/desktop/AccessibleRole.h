#pragma once

#include <QAccessible>

class QWidget;

namespace desktop {

// Gives a window or a control the role that screen readers announce for it, in place of the one
// Qt derives from its class: a window made from a plain widget would be announced as a "filler",
// a read-only text view as a "label". A text view given the role of a document keeps its text
// readable: its text, caret and selection, and the places of its characters. Set before anything
// has asked for the widget's accessibility.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

} // namespace desktop
