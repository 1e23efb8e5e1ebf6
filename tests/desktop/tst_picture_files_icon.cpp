#include "desktop/PictureFilesIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

// The window icon made of picture files: its sizes known before any file is read, each picture
// read when it is first asked for, and then the picture of the size asked for.
class TestPictureFilesIcon : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_folder.isValid()); }

    void sizesAreKnownBeforeTheFilesAreRead()
    {
        // The files do not exist yet: an icon that read them now would have no pictures.
        const QIcon icon = desktop::pictureFilesIcon({{path(16), 16}, {path(32), 32}});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QVERIFY(!icon.isNull());
        QVERIFY(desktop::pictureFilesIcon({}).isNull());
    }

    void eachSizeGivesItsOwnPicture()
    {
        const QIcon icon = desktop::pictureFilesIcon({{path(16), 16}, {path(32), 32}});
        writePicture(16, Qt::red);
        writePicture(32, Qt::blue);
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        const QImage large = icon.pixmap(QSize(32, 32)).toImage();
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(large.size(), QSize(32, 32));
        QCOMPARE(small.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(large.pixelColor(16, 16), QColor(Qt::blue));
        // A copy, as a window keeps one, shows the same pictures.
        const QIcon copy = icon;
        QCOMPARE(copy.pixmap(QSize(32, 32)).toImage().pixelColor(0, 0), QColor(Qt::blue));
    }

private:
    QString path(int size) const { return m_folder.filePath(QStringLiteral("%1.png").arg(size)); }
    void writePicture(int size, Qt::GlobalColor colour) const
    {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(colour);
        QVERIFY(picture.save(path(size)));
    }

    QTemporaryDir m_folder;
};

QTEST_MAIN(TestPictureFilesIcon)
#include "tst_picture_files_icon.moc"
