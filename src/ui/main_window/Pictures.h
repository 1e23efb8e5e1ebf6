#pragma once

#include <QIcon>

// The window's pictures, drawn by the program itself, so that no picture files need to ship with
// it. Each is drawn in one colour that stands out from what it stands on, in every style.
namespace mainwindow::pictures {

// The settings button: a cog wheel, designed at 32 x 32.
QIcon settings();
// The clear-password button: a cross in a field, 16 x 16, greyed while the button is disabled.
QIcon clearPassword();
// The password field's show/hide toggle: an open or a struck-through eye, 16 x 16.
QIcon eye(bool open);

} // namespace mainwindow::pictures
