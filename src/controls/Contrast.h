#pragma once

#include <QColor>
#include <initializer_list>

// How well one colour reads on another: the contrast ratio of the Web Content Accessibility
// Guidelines, from 1:1 (the same colour) to 21:1 (black on white). Text needs 4.5:1, a picture
// (a symbol on a button or in a field) 3:1.
namespace controls {

inline constexpr double ReadableContrast = 4.5;
inline constexpr double PictureContrast = 3.0;

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// The first of the candidates that reaches the contrast on the background; where none does, the
// one that comes nearest.
QColor firstReadable(const QColor& background, std::initializer_list<QColor> candidates,
                     double contrast);

} // namespace controls
