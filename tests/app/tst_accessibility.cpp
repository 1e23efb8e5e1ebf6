#include "ui/main_window/MainWindowFixture.h"

#include "app/WindowWiring.h"
#include "desktop/StyleManager.h"
#include "ui/settings_window/TForm2.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QSet>
#include <QToolButton>

namespace {

// Both windows as the program has them: the main window after some user steps, and the settings
// window shown with its style list filled.
struct Windows
{
    MainWindowFixture f;
    std::unique_ptr<TForm2> settings;
    std::unique_ptr<WindowWiring> wiring;

    void open(const QString& steps = {})
    {
        f.open();
        settings = std::make_unique<TForm2>();
        wiring = std::make_unique<WindowWiring>(f.w(), *settings);
        settings->addStyleNames(desktop::styleNames());
        f.perform(steps);
    }
    void activateSettings()
    {
        settings->show();
        settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    }
    QWidget* window(const QString& which)
    {
        return which == u"settings" ? static_cast<QWidget*>(settings.get()) : &f.w();
    }
    ~Windows() { wiring.reset(); }
};

// Roles that announce nothing of their own and so need no name: Client is a window's client area
// (the windows are named by their titles) and the plain containers inside a scroll area (its
// viewport, the frames around its scroll bars); Border is a raised panel, a frame around other
// controls. Everything else a screen reader meets must have a name.
bool announced(QAccessible::Role role)
{
    return role != QAccessible::Client && role != QAccessible::Border;
}

// Where an interface sits, for the failure messages.
QString pathOf(QAccessibleInterface* iface)
{
    QStringList parts;
    for (QAccessibleInterface* i = iface; i; i = i->parent()) {
        const QObject* o = i->object();
        parts.prepend(o && !o->objectName().isEmpty() ? o->objectName()
                      : o ? QString::fromLatin1(o->metaObject()->className())
                          : QStringLiteral("role %1").arg(int(i->role())));
    }
    return parts.join(u'/');
}

// Every interface below `iface`, hidden ones included: each control is checked whether or not the
// window's mode shows it at the moment.
void collect(QAccessibleInterface* iface, QList<QAccessibleInterface*>& all)
{
    all.append(iface);
    for (int c = 0; c < iface->childCount(); ++c) {
        if (QAccessibleInterface* child = iface->child(c))
            collect(child, all);
    }
}

QList<QAccessibleInterface*> treeOf(QWidget* window)
{
    QList<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

// The controls that the Tab key must reach now: shown, enabled, taking the focus by Tab. A
// control's own parts (the spin box's edit field) count as the control.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        bool part = false;
        for (QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
            part = part || (up->focusPolicy() & Qt::TabFocus);
        if (!part)
            stops.append(w);
    }
    return stops;
}

QWidget* controlWithFocus(const QList<QWidget*>& stops)
{
    QWidget* w = QApplication::focusWidget();
    while (w && !stops.contains(w))
        w = w->parentWidget();
    return w;
}

QString namesOf(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets)
        names.append(w ? w->objectName() : QStringLiteral("(keiner)"));
    return names.join(u' ');
}

// A caption is part of the name, word by word; an abbreviated word ("Passw.") stands for any word
// it begins.
bool nameShowsCaption(const QString& name, const QString& caption)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    const QStringList shown = caption.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype start = 0; start + shown.size() <= words.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < shown.size() && all; ++i) {
            const QString& word = shown[i];
            all = word.endsWith(u'.')
                      ? words[start + i].startsWith(word.chopped(1), Qt::CaseInsensitive)
                      : QString::compare(words[start + i], word, Qt::CaseInsensitive) == 0;
        }
        if (all)
            return true;
    }
    return false;
}

// How many pixels of the outer frame, `width` pixels wide, differ between the two pictures.
int frameDifference(const QImage& a, const QImage& b, int width)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool frame =
                x < width || y < width || x >= a.width() - width || y >= a.height() - width;
            if (frame && a.pixel(x, y) != b.pixel(x, y))
                ++differing;
        }
    }
    return differing;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { desktop::setStyle(QStringLiteral("Windows")); }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow("settings window") << "settings";
    }
    void everyControlHasAName()
    {
        QFETCH(QString, window);
        Windows w;
        w.open();
        QStringList nameless;
        int named = 0;
        for (QAccessibleInterface* iface : treeOf(w.window(window))) {
            if (!announced(iface->role()))
                continue;
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                nameless.append(pathOf(iface));
            else
                ++named;
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u", ")));
        QVERIFY(named >= 4);
    }

    // Screen readers announce the main window as a frame and the settings window as a dialog, not
    // as the filler that a plain widget is.
    void windowsAreAnnouncedByTheirKind()
    {
        Windows w;
        w.open();
        QCOMPARE(QAccessible::queryAccessibleInterface(w.window(QStringLiteral("main")))->role(),
                 QAccessible::Window);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(w.window(QStringLiteral("settings")))->role(),
            QAccessible::Dialog);
        // Their controls keep the roles of their kind.
        QCOMPARE(QAccessible::queryAccessibleInterface(w.f.w().Button7)->role(),
                 QAccessible::Button);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.settings->ListBox1)->role(),
                 QAccessible::List);
    }

    // A button that shows a picture instead of a caption is explained, and buttons that do
    // different things never share a name; a caption stays part of the name, so the button can be
    // called by what it shows.
    void buttonsAreToldApartAndExplained_data() { everyControlHasAName_data(); }
    void buttonsAreToldApartAndExplained()
    {
        QFETCH(QString, window);
        Windows w;
        w.open();
        QMap<QString, QString> names;
        int pictureButtons = 0;
        for (QAccessibleInterface* iface : treeOf(w.window(window))) {
            auto* button = qobject_cast<QAbstractButton*>(iface->object());
            if (!button)
                continue;
            const QString name = iface->text(QAccessible::Name);
            const QString where = pathOf(iface);
            QVERIFY2(!names.contains(name),
                     qPrintable(where + QStringLiteral(" und ") + names.value(name) +
                                QStringLiteral(" heißen ") + name));
            names.insert(name, where);
            if (button->text().isEmpty()) {
                ++pictureButtons;
                QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(where));
            } else {
                QVERIFY2(nameShowsCaption(name, button->text()), qPrintable(where));
            }
        }
        // SpeedButton1, SpeedButton3 and the password field's show/hide symbol.
        QCOMPARE(pictureButtons, window == u"main" ? 3 : 0);
    }

    // A screen reader reads the label together with the field it describes. (Qt reports no label
    // relation for a list, so the style list carries its name itself.)
    void labelsBelongToTheirFields_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::newRow("password") << "main"
                                  << "Label12"
                                  << "Edit1";
        QTest::newRow("password length") << "main"
                                         << "Label1"
                                         << "RzSpinner1";
    }
    void labelsBelongToTheirFields()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, field);
        Windows w;
        w.open();
        auto* labelWidget = w.window(window)->findChild<QWidget*>(label);
        auto* fieldWidget = w.window(window)->findChild<QWidget*>(field);
        QVERIFY(labelWidget && fieldWidget);
        const auto relations =
            QAccessible::queryAccessibleInterface(fieldWidget)->relations(QAccessible::Label);
        bool labelled = false;
        for (const auto& [other, relation] : relations)
            labelled = labelled || other->object() == labelWidget;
        QVERIFY(labelled);
    }

    // Tab visits every control that can take the focus, in a closed round, forwards and
    // backwards: none is left out and none keeps the focus for itself.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::newRow("start") << "main"
                               << "";
        QTest::newRow("after Neu") << "main"
                                   << "new";
        QTest::newRow("mode Zerkrypten") << "main"
                                         << "new enc";
        QTest::newRow("mode Entschlüsseln") << "main"
                                            << "new dec";
        QTest::newRow("after an encryption") << "main"
                                             << "new enc pw run3";
        QTest::newRow("settings window") << "settings"
                                         << "";
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        Windows w;
        w.open(steps);
        if (window == u"settings")
            w.activateSettings();
        QWidget* top = w.window(window);
        const QList<QWidget*> stops = tabStops(top);
        QVERIFY(stops.size() >= 3);

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            stops.front()->setFocus(Qt::OtherFocusReason);
            QList<QWidget*> visited{controlWithFocus(stops)};
            for (qsizetype step = 0; step < 2 * stops.size(); ++step) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget* now = controlWithFocus(stops);
                QVERIFY2(now != visited.back(),
                         qPrintable(QStringLiteral("die Taste bleibt in ") + namesOf({now})));
                if (now == visited.front())
                    break;
                QVERIFY2(!visited.contains(now),
                         qPrintable(QStringLiteral("im Kreis: ") + namesOf(visited) + u' ' +
                                    namesOf({now})));
                visited.append(now);
            }
            QVERIFY2(controlWithFocus(stops) == visited.front(),
                     qPrintable(QStringLiteral("kein Rundgang: ") + namesOf(visited)));
            QCOMPARE(QSet<QWidget*>(visited.begin(), visited.end()),
                     QSet<QWidget*>(stops.begin(), stops.end()));
        }
    }

    // Each kind of control does its work from the keyboard alone.
    void keyboardWorksEveryKindOfControl()
    {
        Windows w;
        w.open();
        TForm1& m = w.f.w();

        m.Button7->setFocus();
        QTest::keyClick(m.Button7, Qt::Key_Space);
        QVERIFY(m.Button1->isEnabled());
        m.Button1->setFocus();
        QTest::keyClick(m.Button1, Qt::Key_Space);
        QVERIFY(m.Memo1->isVisible());

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hallo"));
        QVERIFY(m.Memo1->toPlainText().contains(QStringLiteral("Hallo")));

        m.RzSpinner1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(m.RzSpinner1->value(), 2);

        m.Edit1->setFocus();
        QTest::keyClicks(m.Edit1, QStringLiteral("ab"));
        QCOMPARE(m.Edit1->text(), QStringLiteral("ab"));

        w.activateSettings();
        w.settings->ListBox1->setFocus();
        QTest::keyClick(w.settings->ListBox1, Qt::Key_Down);
        QCOMPARE(w.settings->ListBox1->selectedItems().size(), 1);
        QCOMPARE(desktop::activeStyleName(), w.settings->ListBox1->selectedItems().front()->text());
        w.settings->Button2->setFocus();
        QTest::keyClick(w.settings->Button2, Qt::Key_Space);
        QVERIFY(!w.settings->isVisible());
    }

    // In every style the control with the focus looks different at its edge from the same control
    // without it, so the keyboard user sees where the focus is.
    void focusIsVisibleInEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& style : desktop::styleNames())
            QTest::newRow(qPrintable(style)) << style;
    }
    void focusIsVisibleInEveryStyle()
    {
        QFETCH(QString, style);
        Windows w;
        w.open(QStringLiteral("new enc"));
        // After the start-up, which sets the saved or the default style.
        desktop::setStyle(style);
        QCOMPARE(desktop::activeStyleName(), style);
        TForm1& m = w.f.w();
        const QList<std::pair<QWidget*, QWidget*>> controlsAndElsewhere{
            {m.Button3, m.Button5},
            {m.Edit1, m.Button5},
            {m.RzSpinner1, m.Button5},
            {m.Memo1, m.Button5},
            {w.settings->ListBox1, w.settings->Button9},
            {w.settings->Button2, w.settings->ListBox1}};
        for (const auto& [control, elsewhere] : controlsAndElsewhere) {
            if (control->window() == w.settings.get())
                w.activateSettings();
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage without = control->grab().toImage();
            // As after a Tab key: some styles draw the focus only once the keyboard moved it.
            control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            const QImage with = control->grab().toImage();
            // The edge, four pixels wide, must change along at least half its length: a frame
            // drawn around the control does, the caret of a text field alone cannot.
            const int perimeter = 2 * (with.width() + with.height());
            if (control == m.Memo1)
                QEXPECT_FAIL("Windows",
                             "the system style marks a focused text view by its caret alone",
                             Continue);
            QVERIFY2(frameDifference(without, with, 4) >= perimeter / 2,
                     qPrintable(control->objectName()));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
