/*
 * Checks three things about the display platform. desktop::chooseDisplayPlatform picks the Qt
 * platform string from the session's environment and the interfaces the Wayland compositor
 * announced. desktop::selectionRule decides from the platform and compositor when the clipboard
 * may be taken. desktop::probeWaylandCompositor gives an unreachable, empty result when nothing
 * listens at the address. The first two are table tests built from the fixed compositor values
 * below, so they need no live display.
 */
#include "desktop/DisplayPlatform.h"

#include <QTest>

using desktop::SelectionRule;
using desktop::SessionEnvironment;
using desktop::WaylandCompositor;

// QTest::addColumn and QFETCH can carry only registered metatypes, so each custom type used in a
// column is declared here.
Q_DECLARE_METATYPE(SessionEnvironment)
Q_DECLARE_METATYPE(WaylandCompositor)
Q_DECLARE_METATYPE(SelectionRule)

namespace {

// The interfaces that tell the compositors apart, as each of them announces them.
const WaylandCompositor Mutter{
    true,
    {QStringLiteral("wl_compositor"), QStringLiteral("gtk_shell1"), QStringLiteral("xdg_wm_base")}};
// Sway differs from Weston only by zwlr_data_control_manager_v1, and the selection rows expect
// Anytime for it but WhileActive for Weston.
const WaylandCompositor Sway{true,
                             {QStringLiteral("wl_compositor"), QStringLiteral("xdg_wm_base"),
                              QStringLiteral("zwlr_data_control_manager_v1")}};
// weston: neither of the two.
const WaylandCompositor Weston{true,
                               {QStringLiteral("wl_compositor"), QStringLiteral("xdg_wm_base")}};
// A value-initialized compositor, used where none answers or the session is X11.
const WaylandCompositor NoCompositor{};

// The fields go by position: the user's QT_QPA_PLATFORM choice, the session type, the Wayland
// display and the X11 display (the row that clears x11Display empties the fourth). An empty first
// field means the user chose nothing.
SessionEnvironment wayland(QString qpaPlatform = {})
{
    return {std::move(qpaPlatform), QStringLiteral("wayland"), QStringLiteral("wayland-0"),
            QStringLiteral(":0")};
}

} // namespace

// Which display platform the program starts on, and when it may take a password off the
// clipboard there.
class TestDisplayPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choosesThePlatform_data()
    {
        QTest::addColumn<SessionEnvironment>("session");
        QTest::addColumn<WaylandCompositor>("compositor");
        QTest::addColumn<QString>("platform");

        // An empty string leaves the choice to Qt, and every row where the user set a platform or
        // the session is not Wayland expects it.
        const QString own; // Qt's own choice
        const QString native = QStringLiteral("wayland;xcb");
        const QString xwayland = QStringLiteral("xcb");
        QTest::newRow("sway") << wayland() << Sway << native;
        QTest::newRow("weston") << wayland() << Weston << native;
        // Mutter, told apart by gtk_shell1, is sent through XWayland while an X11 display exists;
        // the next row, with that display cleared, falls back to the native list.
        QTest::newRow("GNOME: through XWayland") << wayland() << Mutter << xwayland;
        SessionEnvironment noXWayland = wayland();
        noXWayland.x11Display.clear();
        QTest::newRow("GNOME without XWayland") << noXWayland << Mutter << native;
        QTest::newRow("the user's choice on GNOME")
            << wayland(QStringLiteral("wayland")) << Mutter << own;
        QTest::newRow("the user's choice elsewhere")
            << wayland(QStringLiteral("xcb")) << Sway << own;
        QTest::newRow("X11 session")
            << SessionEnvironment{{}, QStringLiteral("x11"), {}, QStringLiteral(":0")}
            << NoCompositor << own;
        QTest::newRow("X11 session with a nested compositor")
            << SessionEnvironment{{},
                                  QStringLiteral("x11"),
                                  QStringLiteral("wayland-1"),
                                  QStringLiteral(":0")}
            << Mutter << own;
        // With no session type but a Wayland display, the choice is the same as for a Wayland
        // session on Mutter.
        QTest::newRow("no session type, a Wayland display")
            << SessionEnvironment{{}, {}, QStringLiteral("wayland-0"), QStringLiteral(":1")}
            << Mutter << xwayland;
        QTest::newRow("Wayland session, no compositor answers") << wayland() << NoCompositor << own;
    }

    void choosesThePlatform()
    {
        QFETCH(SessionEnvironment, session);
        QFETCH(WaylandCompositor, compositor);
        QFETCH(QString, platform);
        QCOMPARE(desktop::chooseDisplayPlatform(session, compositor), platform);
    }

    void selectionRule_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<WaylandCompositor>("compositor");
        QTest::addColumn<SelectionRule>("rule");

        QTest::newRow("sway") << QStringLiteral("wayland") << Sway << SelectionRule::Anytime;
        QTest::newRow("weston") << QStringLiteral("wayland") << Weston
                                << SelectionRule::WhileActive;
        QTest::newRow("GNOME, native by the user's choice")
            << QStringLiteral("wayland") << Mutter << SelectionRule::WhileActive;
        QTest::newRow("GNOME through XWayland")
            << QStringLiteral("xcb") << Mutter << SelectionRule::Anytime;
        QTest::newRow("X11") << QStringLiteral("xcb") << NoCompositor << SelectionRule::Anytime;
        QTest::newRow("offscreen")
            << QStringLiteral("offscreen") << NoCompositor << SelectionRule::Anytime;
    }

    void selectionRule()
    {
        QFETCH(QString, platform);
        QFETCH(WaylandCompositor, compositor);
        QFETCH(SelectionRule, rule);
        QCOMPARE(desktop::selectionRule(platform, compositor), rule);
    }

    // Without a compositor at the address the probe finds none, and says so at once.
    void theProbeFindsNoCompositorWhereThereIsNone()
    {
        const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
        // A socket path that cannot exist, so the probe's connection fails; the saved value is put
        // back before any check, so a failing check does not leave the environment changed.
        qputenv("WAYLAND_DISPLAY", "/nonexistent/wayland-display");
        const WaylandCompositor compositor = desktop::probeWaylandCompositor();
        qputenv("WAYLAND_DISPLAY", saved);
        QVERIFY(!compositor.reachable);
        QVERIFY(compositor.interfaces.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_display_platform.moc"
