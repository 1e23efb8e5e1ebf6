#include "storage/AlphabetFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The optional alphabet file as it is read: its characters in Windows-1252, one trailing line
// break dropped, a bounded read, and a file that is there but cannot be read told apart from none.
class TestAlphabetFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Alphabet.txt")); }

private slots:
    void cleanup()
    {
        if (QFileInfo(path()).isDir())
            QDir(path()).removeRecursively();
        else
            QFile::remove(path());
    }

    void contents_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("abc~") << "abc~";
        QTest::newRow("LF") << QByteArray("abc\n") << "abc";
        QTest::newRow("CR LF") << QByteArray("abc\r\n") << "abc";
        QTest::newRow("CR") << QByteArray("abc\r") << "abc";
        QTest::newRow("one break only") << QByteArray("abc\n\n") << "abc\n";
        QTest::newRow("break inside") << QByteArray("a\nbc") << "a\nbc";
        QTest::newRow("Windows-1252") << QByteArray("\x80\xe4\xa7") << QStringLiteral("€ä§");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbf"
                                                            "a")
                                              << QStringLiteral("ï»¿a");
    }
    void contents()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        testing::writeFile(path(), file);
        const auto read = storage::readAlphabetFile(path());
        QVERIFY(read);
        QCOMPARE(read->errorCode, 0);
        QCOMPARE(read->text, text);
    }

    // A file of a megabyte is read no further than a few kilobytes: no alphabet is that long.
    void aLongFileIsReadOnlyInPart()
    {
        testing::writeFile(path(), QByteArray(1 << 20, 'x'));
        const auto read = storage::readAlphabetFile(path());
        QVERIFY(read);
        QCOMPARE(read->text.size(), 4096);
    }

    // No file: a missing one, a folder or a dangling link in its place.
    void noFile()
    {
        QVERIFY(!storage::readAlphabetFile(path()));
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!storage::readAlphabetFile(path()));
        QVERIFY(QDir(path()).removeRecursively());
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("fehlt")), path()));
        QVERIFY(!storage::readAlphabetFile(path()));
    }

    // There, but not to be read: the file error's code, for the message.
    void unreadableFileGivesItsErrorCode()
    {
        testing::writeFile(path(), "abc");
        testing::openToEveryone(m_dir.path(), 0755);
        QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0) == 0);
        const int code = testing::runUnprivileged([this] {
            const auto read = storage::readAlphabetFile(path());
            return read ? read->errorCode : -1;
        });
        QCOMPARE(code, 5);
    }
};

QTEST_MAIN(TestAlphabetFile)
#include "tst_alphabet_file.moc"
