/*
 * Provides a QIconEngine that holds only file names and sizes. Every drawing and sizing request
 * goes through decoded(), which builds a QIcon from all the files on its first call and keeps it.
 * availableSizes, isNull and key answer from the list alone, so asking for sizes never decodes a
 * file.
 */
#include "desktop/PictureFilesIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <memory>

namespace desktop {

namespace {

class PictureFilesEngine : public QIconEngine
{
public:
    explicit PictureFilesEngine(QList<IconPicture> pictures) : m_pictures(std::move(pictures)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // The scale is handed to the QIcon::pixmap overload that takes a device pixel ratio.
        return decoded().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QList<QSize> sizes;
        // Each picture counts as a square of its stated size, without its file being opened.
        for (const IconPicture& picture : m_pictures)
            sizes.append(QSize(picture.size, picture.size));
        return sizes;
    }
    bool isNull() override { return m_pictures.isEmpty(); }
    QString key() const override { return QStringLiteral("PictureFiles"); }
    // A clone copies only the list, so it decodes the files again on its own first use.
    QIconEngine* clone() const override { return new PictureFilesEngine(m_pictures); }

private:
    const QIcon& decoded()
    {
        // Decoding happens once per engine; later requests reuse the same QIcon.
        if (!m_decoded) {
            m_decoded = std::make_unique<QIcon>();
            for (const IconPicture& picture : m_pictures)
                m_decoded->addFile(picture.file, QSize(picture.size, picture.size));
        }
        return *m_decoded;
    }

    QList<IconPicture> m_pictures;
    std::unique_ptr<QIcon> m_decoded;
};

} // namespace

QIcon pictureFilesIcon(const QList<IconPicture>& pictures)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new PictureFilesEngine(pictures));
}

} // namespace desktop
