#include "desktop/HelpViewer.h"

#include "help_file/PageResources.h"
#include "storage/Cp1252.h"

#include <QDesktopServices>
#include <QStringDecoder>

namespace desktop {
namespace {

// A page declares its code page in a meta tag; the help compiler's usual one, Windows-1252,
// is one that QStringConverter does not know, so it goes through the program's own table.
QString decodePage(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForHtml(bytes);
    if (!encoding)
        return storage::fromCp1252(bytes);
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent)
{
    setWindowTitle(QStringLiteral("Hilfe"));
    connect(this, &QTextBrowser::sourceChanged, this, &HelpViewer::updateTitle);
}

HelpViewer::~HelpViewer() = default;

QUrl HelpViewer::urlForTopic(const QString& topic)
{
    return helpfile::urlForTopic(topic);
}

void HelpViewer::showTopic(std::unique_ptr<helpfile::ChmFile> file, const QString& topic)
{
    m_file = std::move(file);
    const QUrl url = urlForTopic(topic);
    // The browser only scrolls when the page stays the same; the file may have changed.
    const bool samePage =
        source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    clearHistory();
    setSource(url);
    if (samePage)
        reload();
}

QVariant HelpViewer::loadResource(int type, const QUrl& name)
{
    const auto bytes =
        m_file ? helpfile::pageResource(*m_file, source(), name) : std::optional<QByteArray>();
    switch (type) {
    case QTextDocument::HtmlResource:
        return bytes ? decodePage(*bytes) : QString();
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(bytes.value_or(QByteArray()));
    default:
        return bytes.value_or(QByteArray());
    }
}

void HelpViewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    if (name.scheme() == QLatin1String(helpfile::HelpScheme) || name.isRelative())
        QTextBrowser::doSetSource(name, type);
    else if (helpfile::opensOutside(name))
        QDesktopServices::openUrl(name);
}

void HelpViewer::updateTitle()
{
    const QString fileTitle = m_file ? m_file->title() : QString();
    const QString page = documentTitle();
    if (page.isEmpty() || page == fileTitle)
        setWindowTitle(fileTitle.isEmpty() ? QStringLiteral("Hilfe") : fileTitle);
    else if (fileTitle.isEmpty())
        setWindowTitle(page);
    else
        setWindowTitle(page + QStringLiteral(" – ") + fileTitle);
}

} // namespace desktop
