/*
 * Decides at start which Qt platform the program runs on and when it may change the clipboard,
 * from environment variables and the interfaces the Wayland compositor offers. The chosen
 * clipboard rule lives in one file-level variable, which setSelectionRule writes and
 * selectionRuleInForce reads.
 */
#include "desktop/DisplayPlatform.h"

#include <QByteArray>

namespace desktop {

namespace {

// Stays Anytime until setSelectionRule is called.
SelectionRule ruleInForce = SelectionRule::Anytime;

QString environment(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// GNOME's compositor: the only one that offers its own shell interface to GTK.
bool isMutter(const WaylandCompositor& compositor)
{
    return compositor.offers("gtk_shell1");
}

} // namespace

SessionEnvironment currentSessionEnvironment()
{
    return {environment("QT_QPA_PLATFORM"), environment("XDG_SESSION_TYPE"),
            environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
}

bool isWaylandSession(const SessionEnvironment& session)
{
    // A set XDG_SESSION_TYPE decides alone: "x11" with WAYLAND_DISPLAY set still gives false.
    if (!session.sessionType.isEmpty())
        return session.sessionType == QLatin1String("wayland");
    return !session.waylandDisplay.isEmpty();
}

QString chooseDisplayPlatform(const SessionEnvironment& session,
                              const WaylandCompositor& compositor)
{
    // An empty string leaves the choice to Qt.
    if (!session.qpaPlatform.isEmpty() || !isWaylandSession(session) || !compositor.reachable)
        return {};
    // On mutter without DISPLAY there is no XWayland to go to, so this falls through to
    // "wayland;xcb".
    if (isMutter(compositor) && !session.x11Display.isEmpty())
        return QStringLiteral("xcb");
    // X11 through XWayland where Qt's Wayland platform is missing, with Qt's warning.
    return QStringLiteral("wayland;xcb");
}

SelectionRule selectionRule(const QString& platformName, const WaylandCompositor& compositor)
{
    // The prefix test also matches "wayland;xcb".
    if (platformName.startsWith(QLatin1String("wayland")) &&
        !compositor.offers("zwlr_data_control_manager_v1"))
        return SelectionRule::WhileActive;
    return SelectionRule::Anytime;
}

void setSelectionRule(SelectionRule rule)
{
    ruleInForce = rule;
}

SelectionRule selectionRuleInForce()
{
    return ruleInForce;
}

} // namespace desktop
