#pragma once

#include <QIcon>
#include <functional>

class QPainter;

namespace controls {

// What a picture stands on: the window's colour (a button without a face of its own, on a panel)
// or a text field's.
enum class Ground { Window, Field };

// Draws a picture into a square of its design size, with the one colour given.
using InkDrawing = std::function<void(QPainter& painter, const QColor& ink)>;

// A picture drawn in one colour, which it takes from the colours in force each time it is drawn,
// so that it follows a style chosen at run time: its designed colour where that stands out from
// the ground by 3:1, else the text colour of that ground. Disabled, it takes the disabled text
// colour. It is drawn at the size asked for, sharp at any scale.
QIcon inkPicture(int designSize, const QColor& designed, Ground ground, InkDrawing draw);

} // namespace controls
