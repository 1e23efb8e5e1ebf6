#include "desktop/WaylandCompositor.h"

#include <wayland-client.h>

namespace desktop {

namespace {

void globalAdded(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/,
                 const char* interface, std::uint32_t /*version*/)
{
    static_cast<QStringList*>(data)->append(QString::fromUtf8(interface));
}

void globalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{globalAdded, globalRemoved};

} // namespace

bool WaylandCompositor::offers(const char* interface) const
{
    return interfaces.contains(QString::fromUtf8(interface));
}

WaylandCompositor probeWaylandCompositor()
{
    WaylandCompositor compositor;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return compositor;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &compositor.interfaces);
    // One round trip: the compositor has announced every global it has before it answers.
    compositor.reachable = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return compositor;
}

} // namespace desktop
