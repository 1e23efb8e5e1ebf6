/*
 * Tests the style manager: the list of style names, lookup that ignores case, the error for any
 * other name, and what applying a style does to the palette, style sheet and QStyle of open and
 * later windows. For each compiled-in style it also checks that the palette matches the style's
 * JSON resource, that text meets contrast minimums, that focused controls draw a visible frame,
 * and that spin box arrows stand out. The applied style is application-wide and outlives each test
 * function, so most tests first set a known style. initTestCase records the start look that
 * windowsIsTheLookOfTheStart compares against, and main builds desktop::Application before any
 * test runs.
 */
#include "controls/Contrast.h"
#include "controls/SpinBox.h"
#include "desktop/Application.h"
#include "desktop/StyleManager.h"
#include "desktop/StyleNotFound.h"
#include "support/MessageRecorder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <memory>

using desktop::messages::Kind;

namespace {

// The names as the settings window's sorted list shows them.
const QStringList SortedNames{QStringLiteral("Amethyst Kamri"),
                              QStringLiteral("Aqua Graphite"),
                              QStringLiteral("Aqua Light Slate"),
                              QStringLiteral("Auric"),
                              QStringLiteral("Carbon"),
                              QStringLiteral("Cyan Dusk"),
                              QStringLiteral("Emerald Light Slate"),
                              QStringLiteral("Glossy"),
                              QStringLiteral("Golden Graphite"),
                              QStringLiteral("Iceberg Classico"),
                              QStringLiteral("Lavender Classico"),
                              QStringLiteral("Light"),
                              QStringLiteral("Luna"),
                              QStringLiteral("Obsidian"),
                              QStringLiteral("Onyx Blue"),
                              QStringLiteral("Ruby Graphite"),
                              QStringLiteral("Sapphire Kamri"),
                              QStringLiteral("Silver"),
                              QStringLiteral("Slate Classico"),
                              QStringLiteral("Windows"),
                              QStringLiteral("Windows10")};

// The controls that take the keyboard focus in the program's windows.
const QStringList FocusControls{QStringLiteral("QPushButton"),    QStringLiteral("QLineEdit"),
                                QStringLiteral("QPlainTextEdit"), QStringLiteral("QSpinBox"),
                                QStringLiteral("QListWidget"),    QStringLiteral("QToolButton")};

// A colour as seen on its background (alpha blended).
QColor over(const QColor& colour, const QColor& background)
{
    // Blends each channel in proportion to alpha, and the result is opaque. For example, white at
    // alpha 0.5 over black gives red 1 × 0.5 + 0 × 0.5 = 0.5, a mid grey.
    const double a = colour.alphaF();
    return QColor::fromRgbF(colour.redF() * a + background.redF() * (1 - a),
                            colour.greenF() * a + background.greenF() * (1 - a),
                            colour.blueF() * a + background.blueF() * (1 - a));
}

// How well a colour, drawn over its background, reads on it.
double contrast(const QColor& foreground, const QColor& background)
{
    // The blended colour is measured, not the raw one, so a half-transparent text colour counts
    // only as strongly as it shows on that background.
    return controls::contrastRatio(over(foreground, background), background);
}

QString fileOf(const QString& name)
{
    // Only case and spaces change. For example, "Lavender Classico" becomes "lavender_classico",
    // which is read from ":/styles/lavender_classico.json".
    return name.toLower().replace(u' ', u'_');
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    // A resource that cannot be opened yields an empty array. The JSON then parses to an empty
    // object, and the name comparison fails instead of the test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The selectors of every rule that draws a border of 2px or more, with the colour it draws.
QMultiHash<QString, QColor> focusFrames(QString sheet)
{
    // Comments are removed first, non-greedily and across lines, so a border inside a comment is
    // never counted as a frame.
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                    QRegularExpression::DotMatchesEverythingOption));
    // Matches one flat rule: the selector list in group 1 and the body in group 2. Rules nested in
    // braces do not match.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    // Matches only the shorthand "border:" at the start of the body or after a semicolon, 2 to 99
    // px wide, solid, with a six-digit hex colour. "border: 2px solid #3366cc" counts, while
    // "border: 1px solid #3366cc" and "border-bottom: 2px …" do not.
    static const QRegularExpression frame(
        QStringLiteral("(?:^|;)\\s*border\\s*:\\s*([2-9]|\\d\\d)px\\s+solid\\s+(#[0-9a-fA-F]{6})"));
    QMultiHash<QString, QColor> frames;
    for (const auto& match : rule.globalMatch(sheet)) {
        // Only the first matching border in a rule body is taken.
        const auto border = frame.match(match.captured(2));
        if (!border.hasMatch())
            continue;
        // Each comma-separated selector gets the colour, with whitespace collapsed.
        // "QLineEdit:focus, QSpinBox:focus" gives two keys, and a selector found in several rules
        // keeps every colour.
        for (const QString& selector : match.captured(1).split(u','))
            frames.insert(selector.simplified(), QColor::fromString(border.captured(2)));
    }
    return frames;
}

} // namespace

class TestStyleManager : public QObject
{
    Q_OBJECT

private:
    // Captured in initTestCase before any test changes the style, and compared in
    // windowsIsTheLookOfTheStart.
    QString m_startStyle;
    QPalette m_startPalette;

    // Checks that setStyle throws StyleNotFound with the German text (here without a closing full
    // stop) and changes nothing: not the active name, not the palette, and not even the QStyle
    // object, which is compared by pointer.
    static void checkNotFound(const QString& name)
    {
        const QString before = desktop::activeStyleName();
        const QPalette palette = QApplication::palette();
        const QStyle* style = QApplication::style();
        try {
            desktop::setStyle(name);
            QFAIL("no error for a name without style");
        } catch (const desktop::StyleNotFound& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Stil '%1' nicht gefunden").arg(name));
        }
        QCOMPARE(desktop::activeStyleName(), before);
        QCOMPARE(QApplication::palette(), palette);
        QCOMPARE(QApplication::style(), style);
    }

private slots:
    void initTestCase()
    {
        // The program starts in the "Windows" look, which the later comparison with the start
        // style depends on.
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Windows"));
        m_startStyle = QApplication::style()->name();
        m_startPalette = QApplication::palette();
    }

    void namesAreTheTwentyOneStylesWithWindowsFirst()
    {
        const QStringList names = desktop::styleNames();
        QCOMPARE(names.size(), 21);
        QCOMPARE(names.first(), QStringLiteral("Windows"));
        QSet<QString> folded;
        for (const QString& name : names)
            folded.insert(name.toCaseFolded());
        // A set of case-folded names keeps duplicates out. Two names differing only by case would
        // leave fewer than 21 entries, and case-insensitive lookup could not tell them apart.
        QCOMPARE(folded.size(), 21); // no two differ only by case
        QStringList sorted = names;
        // Only the sorted order is compared, so the order of styleNames beyond "Windows" being
        // first is left free.
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(sorted, SortedNames);
    }

    void namesMatchWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("applied");
        QTest::newRow("lower") << "carbon"
                               << "Carbon";
        QTest::newRow("upper") << "LAVENDER CLASSICO"
                               << "Lavender Classico";
        QTest::newRow("mixed") << "wInDoWs10"
                               << "Windows10";
        QTest::newRow("exact") << "Obsidian"
                               << "Obsidian";
        QTest::newRow("system style") << "windows"
                                      << "Windows";
    }
    void namesMatchWithoutRegardToCase()
    {
        QFETCH(QString, requested);
        QFETCH(QString, applied);
        // Switching to Luna first makes each request a real change. Otherwise the "system style"
        // row could pass because Windows was already active.
        desktop::setStyle(QStringLiteral("Luna"));
        desktop::setStyle(requested);
        QCOMPARE(desktop::activeStyleName(), applied);
    }

    void anyOtherDifferenceIsAnUnknownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("leading space") << " Carbon";
        QTest::newRow("trailing space") << "Carbon ";
        QTest::newRow("longer") << "Carbonx";
        QTest::newRow("shorter") << "Carbo";
        QTest::newRow("empty") << "";
        QTest::newRow("space inside") << "Windows 10";
        QTest::newRow("line break") << "Carbon\r";
        QTest::newRow("umlaut") << "Grün";
        QTest::newRow("percent") << "%1 %s";
    }
    void anyOtherDifferenceIsAnUnknownName()
    {
        QFETCH(QString, name);
        // An unknown name must be rejected both from a compiled-in style and from the start look.
        desktop::setStyle(QStringLiteral("Silver"));
        checkNotFound(name);
        desktop::setStyle(QStringLiteral("Windows"));
        checkNotFound(name);
    }

    void unknownNameLeavingAHandlerIsShownInTheErrorBox()
    {
        testing::MessageRecorder recorder;
        QObject receiver;
        // The queued call runs the throwing setStyle from the event loop, so the exception leaves
        // an event handler. QTRY_COMPARE spins that loop until the recorder holds the error box,
        // whose text ends in a full stop.
        QMetaObject::invokeMethod(
            &receiver, [] { desktop::setStyle(QStringLiteral("Grün")); }, Qt::QueuedConnection);
        QTRY_COMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages()[0].kind, Kind::Error);
        QCOMPARE(recorder.messages()[0].text, QStringLiteral("Stil 'Grün' nicht gefunden."));
    }

    void tryingAnUnknownNameReportsItAndKeepsTheStyle()
    {
        testing::MessageRecorder recorder;
        desktop::setStyle(QStringLiteral("Auric"));
        const QPalette palette = QApplication::palette();
        const QString sheet = qApp->styleSheet();

        // A leading space makes the name unknown. trySetStyle returns false, reports exactly one
        // error, and keeps name, palette and sheet.
        QVERIFY(!desktop::trySetStyle(QStringLiteral(" Carbon")));
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages()[0].kind, Kind::Error);
        QCOMPARE(recorder.messages()[0].text, QStringLiteral("Stil ' Carbon' nicht gefunden."));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Auric"));
        QCOMPARE(QApplication::palette(), palette);
        QCOMPARE(qApp->styleSheet(), sheet);

        recorder.clear();
        // A lower-case name is accepted, applies the style with its proper spelling, and reports
        // nothing.
        QVERIFY(desktop::trySetStyle(QStringLiteral("cyan dusk")));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Cyan Dusk"));
        QVERIFY(QApplication::palette() != palette);
        QCOMPARE(recorder.messages().size(), 0);
    }

    void settingTheStyleInForceChangesNothing()
    {
        desktop::setStyle(QStringLiteral("Carbon"));
        QStyle* style = QApplication::style();
        QApplication::setPalette(QPalette(Qt::red)); // would be replaced by a new application
        desktop::setStyle(QStringLiteral("CARBON"));
        // trySetStyle on the active style still returns true, even though nothing is applied.
        QVERIFY(desktop::trySetStyle(QStringLiteral("carbon")));
        QCOMPARE(QApplication::style(), style);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Carbon"));
        desktop::setStyle(QStringLiteral("Windows")); // and the red palette is gone
    }

    void aStyleRestylesOpenAndLaterWindows()
    {
        desktop::setStyle(QStringLiteral("Windows"));
        QWidget open;
        auto* button = new QPushButton(QStringLiteral("Schliessen"), &open);
        open.show();
        QVERIFY(QTest::qWaitForWindowExposed(&open));
        // The Windows colour is captured so the Obsidian check proves a change and not a
        // coincidence.
        const QColor before = open.palette().color(QPalette::Window);

        desktop::setStyle(QStringLiteral("Obsidian"));
        const QColor obsidian = QColor::fromString("#121214");
        QVERIFY(obsidian != before);
        QCOMPARE(open.palette().color(QPalette::Window), obsidian);
        QCOMPARE(open.style(), QApplication::style());
        QCOMPARE(button->style(), QApplication::style());
        // The style sheet reaches the button of the open window.
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor::fromString("#ececf0"));

        // A window created after the change gets the new palette without any further call.
        QWidget later;
        later.show();
        QCOMPARE(later.palette().color(QPalette::Window), obsidian);

        desktop::setStyle(QStringLiteral("Windows10"));
        // Switching styles again reaches both the open window and the later one.
        QCOMPARE(open.palette().color(QPalette::Window), QColor::fromString("#f0f0f0"));
        QCOMPARE(later.palette().color(QPalette::Window), QColor::fromString("#f0f0f0"));
    }

    void windowsIsTheLookOfTheStart()
    {
        desktop::setStyle(QStringLiteral("Ruby Graphite"));
        QVERIFY(QApplication::palette() != m_startPalette);
        QVERIFY(!qApp->styleSheet().isEmpty());

        desktop::setStyle(QStringLiteral("Windows"));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Windows"));
        QCOMPARE(QApplication::palette(), m_startPalette);
        QCOMPARE(qApp->styleSheet(), QString());
        // The start style is compared by name, so a fresh QStyle object with the same name also
        // passes.
        QCOMPARE(QApplication::style()->name(), m_startStyle);
    }

    // The compiled-in styles; "Windows" is Qt's own look, taken as it comes.
    void everyStyleLoadsAndIsReadable_data()
    {
        QTest::addColumn<QString>("name");
        // mid(1) skips "Windows", which namesAreTheTwentyOneStylesWithWindowsFirst holds as the
        // first name and which has no JSON resource.
        for (const QString& name : desktop::styleNames().mid(1))
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyStyleLoadsAndIsReadable()
    {
        QFETCH(QString, name);
        desktop::setStyle(name);
        QCOMPARE(desktop::activeStyleName(), name);
        const QPalette palette = QApplication::palette();

        {
            // The palette in force is the one compiled in, role by role.
            const QJsonObject data =
                QJsonDocument::fromJson(
                    resource(QStringLiteral(":/styles/") + fileOf(name) + QStringLiteral(".json")))
                    .object();
            QCOMPARE(data.value(u"name").toString(), name);
            const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
            // The JSON gives only the active and disabled groups, each naming at least five roles
            // by their QPalette::ColorRole key.
            for (const char* group : {"active", "disabled"}) {
                const QJsonObject colours = data.value(QLatin1String(group)).toObject();
                QVERIFY(colours.size() >= 5);
                for (auto it = colours.begin(); it != colours.end(); ++it) {
                    const auto role = QPalette::ColorRole(roles.keyToValue(qPrintable(it.key())));
                    const auto inGroup =
                        group == QByteArray("active") ? QPalette::Active : QPalette::Disabled;
                    QCOMPARE(palette.color(inGroup, role), QColor::fromString(it->toString()));
                }
            }
            // The application's style is the sheet's, drawing on Fusion for the rest.
            const auto* base = QApplication::style()->findChild<QStyle*>();
            QVERIFY(base != nullptr);
            QCOMPARE(base->name(), QStringLiteral("fusion"));
        }

        // Text on its background at 4.5:1, disabled text at 3:1, in every colour group.
        using P = QPalette;
        // Each pair is a text role checked against the background role it is drawn on.
        const struct
        {
            P::ColorRole text;
            P::ColorRole background;
        } pairs[] = {
            {P::WindowText, P::Window},         {P::Text, P::Base},
            {P::Text, P::AlternateBase},        {P::ButtonText, P::Button},
            {P::HighlightedText, P::Highlight}, {P::ToolTipText, P::ToolTipBase},
            {P::PlaceholderText, P::Base},      {P::Link, P::Base},
        };
        const QMetaEnum roles = QMetaEnum::fromType<P::ColorRole>();
        // Inactive is checked too, although the JSON gives no inactive colours.
        for (const auto group : {P::Active, P::Inactive, P::Disabled}) {
            for (const auto& pair : pairs) {
                const bool disabledText =
                    group == P::Disabled && (pair.text == P::WindowText || pair.text == P::Text ||
                                             pair.text == P::ButtonText);
                // In the Disabled group only WindowText, Text and ButtonText are checked, at the
                // lower 3:1 minimum.
                if (group == P::Disabled && !disabledText)
                    continue; // the other disabled colours are the active ones
                const double minimum = disabledText ? 3.0 : 4.5;
                const double ratio = contrast(palette.color(group, pair.text),
                                              palette.color(group, pair.background));
                // The message names both roles and the group number, for example "Text on Base
                // (group 1): 2.7", where Active is 0, Disabled is 1 and Inactive is 2.
                QVERIFY2(ratio >= minimum,
                         qPrintable(QStringLiteral("%1 on %2 (group %3): %4")
                                        .arg(QString::fromLatin1(roles.valueToKey(pair.text)),
                                             QString::fromLatin1(roles.valueToKey(pair.background)))
                                        .arg(int(group))
                                        .arg(ratio)));
            }
        }
    }

    // Uses the same rows: every style except "Windows".
    void everyStyleShowsTheKeyboardFocus_data() { everyStyleLoadsAndIsReadable_data(); }
    void everyStyleShowsTheKeyboardFocus()
    {
        QFETCH(QString, name);
        desktop::setStyle(name);
        const QPalette palette = QApplication::palette();
        // Each control needs a rule whose selector is exactly "Name:focus" after whitespace is
        // collapsed. "QLineEdit:focus:hover" alone would leave the list empty and fail.
        const auto frames = focusFrames(qApp->styleSheet());
        for (const QString& control : FocusControls) {
            const QList<QColor> colours = frames.values(control + QStringLiteral(":focus"));
            QVERIFY2(!colours.isEmpty(), qPrintable(control));
            for (const QColor& colour : colours) {
                // Every frame colour must reach 3:1 against Window, Base and Button of the current
                // colour group, since the focused control may sit on any of them.
                for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                    QVERIFY2(contrast(colour, palette.color(role)) >= 3.0, qPrintable(control));
            }
        }
    }

    // The sheets hand the spin box its arrow colours by name: a name the box does not have would
    // leave it without arrows, with only a warning.
    void everyStyleGivesTheSpinBoxArrowsThatStandOut()
    {
        for (const QString& name : desktop::styleNames().mid(1)) {
            desktop::setStyle(name);
            controls::SpinBox box;
            // ensurePolished applies the style sheet now, which sets the two colour properties
            // read below.
            box.ensurePolished();
            const QColor arrow = box.property("arrowColour").value<QColor>();
            const QColor greyed = box.property("greyedArrowColour").value<QColor>();
            QVERIFY2(arrow.isValid() && greyed.isValid(), qPrintable(name));
            QVERIFY2(arrow != greyed, qPrintable(name));
            // Only the normal arrow is held to 3:1 against the active Button colour. The greyed
            // one only has to differ from it.
            const QColor button = QApplication::palette().color(QPalette::Active, QPalette::Button);
            QVERIFY2(contrast(arrow, button) >= 3.0, qPrintable(name));
        }
    }

    void aFocusedFieldLooksDifferent()
    {
        desktop::setStyle(QStringLiteral("Lavender Classico"));
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit(QStringLiteral("Text"));
        auto* button = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(field);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Focus is first put on the button, so the field's unfocused image is taken while another
        // widget holds the focus.
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        const QImage unfocused = field->grab().toImage();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        const QImage focused = field->grab().toImage();
        QVERIFY(focused != unfocused);
        const QColor accent =
            focusFrames(qApp->styleSheet()).value(QStringLiteral("QLineEdit:focus"));
        // Pixel row 1 lies inside the focus border, because focusFrames counts only borders of 2
        // px or more. QMultiHash::value returns the colour inserted last for that selector.
        QCOMPARE(focused.pixelColor(focused.width() / 2, 1), accent);
        QVERIFY(unfocused.pixelColor(unfocused.width() / 2, 1) != accent);
    }

    void everyStyleLooksDifferent()
    {
        QSet<QString> looks;
        for (const QString& name : desktop::styleNames()) {
            desktop::setStyle(name);
            const QPalette palette = QApplication::palette();
            // The key joins three hex names, for example "#121214" for Obsidian's Window colour
            // plus two more. Two styles collide only if all three colours match.
            looks.insert(palette.color(QPalette::Window).name() +
                         palette.color(QPalette::Button).name() +
                         palette.color(QPalette::Highlight).name());
        }
        // All 21 styles, "Windows" included, must give distinct keys.
        QCOMPARE(looks.size(), 21);
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before any widget or style call in the tests.
    desktop::Application application(argc, argv);
    TestStyleManager test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_style_manager.moc"
