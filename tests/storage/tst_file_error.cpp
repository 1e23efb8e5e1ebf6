#include "storage/FileError.h"

#include <QTest>
#include <cerrno>

class TestFileError : public QObject
{
    Q_OBJECT

private slots:
    void mapsErrnoToCodeAndText_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOENT") << ENOENT << 2 << "Die angegebene Datei wurde nicht gefunden";
        QTest::newRow("ENOTDIR") << ENOTDIR << 3 << "E/A-Fehler 3";
        QTest::newRow("EMFILE") << EMFILE << 4 << "Zu viele geöffnete Dateien";
        QTest::newRow("ENFILE") << ENFILE << 4 << "Zu viele geöffnete Dateien";
        QTest::newRow("EACCES") << EACCES << 5 << "Dateizugriff verweigert";
        QTest::newRow("EPERM") << EPERM << 5 << "Dateizugriff verweigert";
        QTest::newRow("EROFS") << EROFS << 5 << "Dateizugriff verweigert";
        QTest::newRow("EISDIR") << EISDIR << 5 << "Dateizugriff verweigert";
        QTest::newRow("ENOSPC") << ENOSPC << 112 << "E/A-Fehler 112";
        QTest::newRow("EFBIG") << EFBIG << 112 << "E/A-Fehler 112";
        QTest::newRow("EIO") << EIO << 1117 << "E/A-Fehler 1117";
        QTest::newRow("other") << EPROTO << 31 << "E/A-Fehler 31";
    }
    void mapsErrnoToCodeAndText()
    {
        QFETCH(int, errnoValue);
        QFETCH(int, code);
        QFETCH(QString, text);
        const storage::FileError error = storage::FileError::fromErrno(errnoValue);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.text(), text);
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }
};

QTEST_APPLESS_MAIN(TestFileError)
#include "tst_file_error.moc"
