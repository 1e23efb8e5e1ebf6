/*
 * Measures contrast ratios by relative luminance and picks the first candidate colour that reaches
 * a wanted ratio on a background.
 */
#include "controls/Contrast.h"

#include <algorithm>
#include <cmath>

namespace controls {

double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 terms keep black finite: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor firstReadable(const QColor& background, std::initializer_list<QColor> candidates,
                     double contrast)
{
    // An empty list returns this invalid colour; every ratio is at least 1, so otherwise the first
    // candidate sets it.
    QColor nearest;
    double best = 0.0;
    for (const QColor& candidate : candidates) {
        const double ratio = contrastRatio(candidate, background);
        if (ratio >= contrast)
            return candidate;
        if (ratio > best) {
            best = ratio;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace controls
