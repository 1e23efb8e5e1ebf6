#pragma once

#include "desktop/WaylandCompositor.h"

#include <QString>

namespace desktop {

// What the environment says about the desktop session the program starts in.
struct SessionEnvironment
{
    QString qpaPlatform;    // QT_QPA_PLATFORM: the user's own choice of Qt platform
    QString sessionType;    // XDG_SESSION_TYPE: "wayland", "x11", ...
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString x11Display;     // DISPLAY: under Wayland, the compositor's XWayland
};

SessionEnvironment currentSessionEnvironment();

// Whether the session is a Wayland session, so that the compositor is worth asking.
bool isWaylandSession(const SessionEnvironment& session);

// The Qt platform the program starts on, or an empty string for Qt's own choice. Qt's choice
// stands where the user made one (QT_QPA_PLATFORM) and outside Wayland sessions. In a Wayland
// session the program runs natively, except on GNOME's compositor (mutter), which lets no client
// take a copied password off the clipboard while another program has the keyboard focus, and keeps
// a copy of its own that it offers again once the clipboard is emptied: there the program runs
// through XWayland, whose clipboard mutter lets the program empty at any time and which keeps the
// mark for clipboard managers.
QString chooseDisplayPlatform(const SessionEnvironment& session,
                              const WaylandCompositor& compositor);

// When the program may change the clipboard.
enum class SelectionRule {
    Anytime,     // whenever it wants, with or without the keyboard focus
    WhileActive, // only while one of its windows has the keyboard focus
};

// The rule on the platform the program runs on. Wayland gives the clipboard to whoever the user
// worked with last: mutter and weston refuse a change from a client without the keyboard focus or
// without a newer input event. The compositors that offer clipboard managers the data control
// interface (sway and the other wlroots compositors, KWin) accept it from any client.
SelectionRule selectionRule(const QString& platformName, const WaylandCompositor& compositor);

// The rule the program runs with, set once at start (Anytime until then).
void setSelectionRule(SelectionRule rule);
SelectionRule selectionRuleInForce();

} // namespace desktop
