#pragma once

#include <QIcon>

// The window's pictures, drawn by the program itself at their designed sizes, so that no picture
// files need to ship with it.
namespace mainwindow::pictures {

// The settings button: a cog wheel, 32 x 32.
QIcon settings();
// The clear-password button: a cross over a field, 16 x 16, with its own disabled image.
QIcon clearPassword();
// The password field's show/hide toggle: an open or a struck-through eye, 16 x 16.
QIcon eye(bool open);

} // namespace mainwindow::pictures
