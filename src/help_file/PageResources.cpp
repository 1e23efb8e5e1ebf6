/*
 * Turns the help window's addresses into bytes. A page's reference is resolved against the page. A
 * data: address is decoded from the address itself, and a chm address without a host is read as an
 * object of the open file. Anything else, or anything over LargestResource, gives nothing. Topics
 * become chm addresses, and only http, https and mailto links leave the file.
 */
#include "help_file/PageResources.h"

namespace helpfile {
namespace {

const QString helpScheme = QString::fromLatin1(HelpScheme);

// A data: address, "data:[<media type>][;base64],<content>": its content, decoded.
std::optional<QByteArray> dataContent(const QUrl& address)
{
    const QByteArray encoded = address.toEncoded(QUrl::RemoveScheme);
    // Percent-encoding triples a byte at the most: a longer address holds too much, and is not
    // decoded at all.
    if (encoded.size() > 3 * LargestResource + 1024)
        return std::nullopt;
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray mediaType = QByteArray::fromPercentEncoding(encoded.left(comma));
    QByteArray content = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    // The base64 mark is matched case-insensitively after decoding, so "text/plain;BASE64" counts.
    // Strict decoding rejects the whole address on any bad character.
    if (mediaType.trimmed().toLower().endsWith(";base64")) {
        auto decoded = QByteArray::fromBase64Encoding(
            content, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        content = std::move(decoded.decoded);
    }
    if (content.size() > LargestResource)
        return std::nullopt;
    return content;
}

} // namespace

QUrl urlForTopic(const QString& topic)
{
    QUrl url;
    url.setScheme(helpScheme);
    // The '#' is looked for only after the last '/': "dir/page.html#top" splits into
    // "dir/page.html" and "top", while "a#b/page.html" stays whole.
    const qsizetype hash = topic.indexOf(u'#', topic.lastIndexOf(u'/') + 1);
    url.setPath(hash < 0 ? topic : topic.left(hash));
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1));
    return url;
}

std::optional<QByteArray> pageResource(const ChmFile& file, const QUrl& page, const QUrl& reference)
{
    // With no page, references resolve against "chm:/", so "start.html" becomes "chm:/start.html".
    const QUrl base = page.isEmpty() ? QUrl(helpScheme + QStringLiteral(":/")) : page;
    const QUrl address = reference.isRelative() ? base.resolved(reference) : reference;
    if (address.scheme().compare(u"data", Qt::CaseInsensitive) == 0)
        return dataContent(address);
    // Objects of the file alone: "chm://host/..." names no object of it either.
    if (address.scheme() != helpScheme || !address.host().isEmpty())
        return std::nullopt;
    QString path = address.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    auto bytes = file.read(path);
    if (!bytes || bytes->size() > LargestResource)
        return std::nullopt;
    return bytes;
}

bool opensOutside(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

} // namespace helpfile
