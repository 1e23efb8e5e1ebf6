#pragma once

#include <QStringList>

namespace desktop {

// The Wayland compositor the program would show its windows on, as far as the program's choice of
// display platform needs to know it: whether one answers, and the interfaces it offers.
struct WaylandCompositor
{
    bool reachable = false;
    QStringList interfaces;

    bool offers(const char* interface) const;
};

// Asks the compositor named by WAYLAND_DISPLAY (wayland-0 without it) for the interfaces it
// offers, on a connection of its own that is closed again. Without a compositor: not reachable.
WaylandCompositor probeWaylandCompositor();

} // namespace desktop
