#include "desktop/StyleManager.h"

#include "desktop/Messages.h"
#include "desktop/StyleNotFound.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace desktop {
namespace {

constexpr QStringView systemStyle = u"Windows";

// A style compiled in: its name, and the resources ":/styles/<file>.json" (its palette, which
// also holds its name) and ":/styles/<file>.qss" (its style sheet).
struct CompiledStyle
{
    QString name;
    QString file;
};

// Every style the resources hold, from the index of their palettes' names that the build writes.
const QList<CompiledStyle>& compiledStyles()
{
    static const QList<CompiledStyle> styles = [] {
        QList<CompiledStyle> found;
        QFile index(QStringLiteral(":/styles/index.txt"));
        if (!index.open(QIODevice::ReadOnly))
            return found;
        const QString lines = QString::fromUtf8(index.readAll());
        for (const QStringView line : QStringView(lines).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype tab = line.indexOf(u'\t');
            if (tab > 0)
                found.append({line.sliced(tab + 1).toString(), line.first(tab).toString()});
        }
        return found;
    }();
    return styles;
}

// The look of "Windows": the widget style and palette the application had before the first style
// was set.
struct StartLook
{
    QString styleName;
    QPalette palette;
};

const StartLook& startLook()
{
    static const StartLook look{QApplication::style()->name(), QApplication::palette()};
    return look;
}

QString& activeName()
{
    static QString name = systemStyle.toString();
    return name;
}

// The style's own spelling of a requested name, or nothing.
std::optional<QString> canonicalName(const QString& requested)
{
    for (const QString& name : styleNames()) {
        if (QString::compare(requested, name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

[[noreturn]] void brokenData(QStringView file, const QString& what)
{
    throw std::runtime_error(
        QStringLiteral("Stildaten '%1' fehlerhaft: %2").arg(file, what).toStdString());
}

QByteArray readResource(QStringView file, QStringView suffix)
{
    QFile resource(QStringLiteral(":/styles/%1.%2").arg(file, suffix));
    if (!resource.open(QIODevice::ReadOnly))
        brokenData(file, QStringLiteral("nicht vorhanden"));
    return resource.readAll();
}

// Sets the colours of one JSON object ("Role": "#rrggbb") into the given groups of the palette.
void setColours(QPalette& palette, QPalette::ColorGroup group, const QJsonObject& colours,
                QStringView file)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (auto entry = colours.begin(); entry != colours.end(); ++entry) {
        bool known = false;
        const int role = roles.keyToValue(entry.key().toLatin1().constData(), &known);
        const QColor colour = QColor::fromString(entry.value().toString());
        if (!known || !colour.isValid())
            brokenData(file, entry.key());
        palette.setColor(group, static_cast<QPalette::ColorRole>(role), colour);
    }
}

QPalette loadPalette(QStringView file)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readResource(file, u"json"), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        brokenData(file, error.errorString());
    const QJsonObject object = document.object();
    QPalette palette;
    // The active colours hold for every group; the disabled group then gets its own text colours.
    setColours(palette, QPalette::All, object.value(u"active").toObject(), file);
    setColours(palette, QPalette::Disabled, object.value(u"disabled").toObject(), file);
    return palette;
}

QStyle* createStyle(const QString& name)
{
    QStyle* style = QStyleFactory::create(name);
    return style != nullptr ? style : QStyleFactory::create(QStringLiteral("Fusion"));
}

// Restyles every window, open or yet to come. The palette goes first: a control with a style sheet
// of its own keeps the palette in force when the application's sheet is taken away, so that
// palette must already be the new one. The sheet is taken away before the widget style changes,
// so the new style is not wrapped into the old sheet, and set last, once style and palette are
// in place.
void apply(const QString& styleName, const QPalette& palette, const QString& styleSheet)
{
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString());
    QApplication::setStyle(createStyle(styleName));
    qApp->setStyleSheet(styleSheet);
}

void applyByName(const QString& name)
{
    startLook(); // remembered before anything changes
    if (name == systemStyle) {
        apply(startLook().styleName, startLook().palette, QString());
    } else {
        const auto style = std::find_if(compiledStyles().begin(), compiledStyles().end(),
                                        [&name](const CompiledStyle& s) { return s.name == name; });
        // Both are read before anything changes, so broken data leaves the style in force.
        const QPalette palette = loadPalette(style->file);
        const QString styleSheet = QString::fromUtf8(readResource(style->file, u"qss"));
        apply(QStringLiteral("Fusion"), palette, styleSheet);
    }
    activeName() = name;
}

// Applies the style of that name and answers whether there was one.
bool applyIfKnown(const QString& requested)
{
    const std::optional<QString> name = canonicalName(requested);
    if (!name)
        return false;
    if (*name != activeName())
        applyByName(*name);
    return true;
}

} // namespace

QStringList styleNames()
{
    QStringList names{systemStyle.toString()};
    for (const CompiledStyle& style : compiledStyles())
        names.append(style.name);
    return names;
}

void setStyle(const QString& name)
{
    if (!applyIfKnown(name))
        throw StyleNotFound(name);
}

bool trySetStyle(const QString& name)
{
    if (applyIfKnown(name))
        return true;
    messages::showError(StyleNotFound::messageFor(name));
    return false;
}

QString activeStyleName()
{
    return activeName();
}

} // namespace desktop
