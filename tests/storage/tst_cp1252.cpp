/*
 * Checks storage::toCp1252 and storage::fromCp1252, the conversion between text and Windows-1252
 * bytes. Each data row is checked in both directions. Further tests cover what toCp1252 does with
 * characters the code page lacks, and check that all 256 byte values survive a round trip.
 */
#include "storage/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void convertsBothWays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "Carbon" << QByteArray("Carbon");
        QTest::newRow("umlauts") << "Grüße"
                                 << QByteArray("Gr\xFC\xDF"
                                               "e");
        QTest::newRow("euro sign") << "€" << QByteArray("\x80");
        QTest::newRow("quotes and dash") << "„–“" << QByteArray("\x84\x96\x93");
        // 0x81 has no character in the code page; it maps to U+0081 and back again, so no byte is
        // lost.
        QTest::newRow("undefined byte") << "\u0081" << QByteArray("\x81");
        QTest::newRow("nul") << QString(QChar(0)) << QByteArray(1, '\0');
    }
    void convertsBothWays()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(storage::toCp1252(text), bytes);
        QCOMPARE(storage::fromCp1252(bytes), text);
    }

    void replacesWhatTheCodePageLacks()
    {
        QCOMPARE(storage::toCp1252(u"a\u0416b"), QByteArray("a?b"));
        // The emoji's two UTF-16 units give a single question mark, not two.
        QCOMPARE(storage::toCp1252(QStringLiteral("😀")), QByteArray("?")); // one character
        // A lone surrogate also turns into a question mark.
        QCOMPARE(storage::toCp1252(QString(QChar(0xD800))), QByteArray("?"));
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        QCOMPARE(storage::toCp1252(storage::fromCp1252(all)), all);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
