#pragma once

#include <QColor>

// How well one colour reads on another: the contrast ratio of the Web Content Accessibility
// Guidelines, from 1:1 (the same colour) to 21:1 (black on white). Text needs 4.5:1.
namespace platform {

inline constexpr double ReadableContrast = 4.5;

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

} // namespace platform
