#include "desktop/HelpViewer.h"

#include "storage/Cp1252.h"

#include <QDesktopServices>
#include <QStringDecoder>

namespace desktop {
namespace {

const QString scheme = QStringLiteral("chm");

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
    QUrl url;
    url.setScheme(scheme);
    const qsizetype hash = topic.indexOf(u'#', topic.lastIndexOf(u'/') + 1);
    url.setPath(hash < 0 ? topic : topic.left(hash));
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1));
    return url;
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
    const QUrl base = source().isEmpty() ? QUrl(scheme + QStringLiteral(":/")) : source();
    const QUrl url = name.isRelative() ? base.resolved(name) : name;
    if (!m_file || url.scheme() != scheme)
        return {};
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    const auto bytes = m_file->read(path);
    if (!bytes)
        return {};
    switch (type) {
    case QTextDocument::HtmlResource:
        return decodePage(*bytes);
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(*bytes);
    default:
        return *bytes;
    }
}

void HelpViewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    if (name.scheme() == scheme || name.isRelative()) {
        QTextBrowser::doSetSource(name, type);
        return;
    }
    // A link out of the help file goes to the system's browser or mail program.
    if (name.scheme() == u"http" || name.scheme() == u"https" || name.scheme() == u"mailto")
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
