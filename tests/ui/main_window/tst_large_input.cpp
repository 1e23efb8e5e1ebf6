// Large and hostile input through the window: no crash, memory in proportion to the text, and
// the window answers again as soon as a run ends.
#include "ui/main_window/MainWindowFixture.h"

#include "bridge/U16.h"
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

// The peak resident memory since the last reset, in bytes; the reset makes the peak the current
// size (Linux: writing 5 to clear_refs).
qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Whether the event loop runs a queued event again within a short time.
bool windowResponds(TForm1& w)
{
    bool ran = false;
    QTimer::singleShot(0, &w, [&ran] { ran = true; });
    QElapsedTimer timer;
    timer.start();
    while (!ran && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return ran;
}

// Every line of `text` encoded on its own: the encoded form the decryption run expects, after a
// first line that carries the password.
QString encodedLines(const QStringList& lines)
{
    QStringList encoded;
    for (const QString& line : lines)
        encoded.append(qstr(codec::EncodeString(u16(line), codec::EncryptionAlphabet)));
    return encoded.join(u'\n');
}

} // namespace

class TestLargeInput : public QObject
{
    Q_OBJECT

private:
    // Pastes `text` into the plaintext view, encrypts it, decrypts the result and checks that the
    // text comes back, that the window answers, and that memory stayed within `bytesPerChar`
    // bytes for every character of the text.
    void roundTrip(const QString& text, qint64 bytesPerChar)
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        resetPeakMemory();
        const qint64 before = peakMemory(); // the memory in use now

        f.click(w.Button7);
        f.click(w.Button1);
        QGuiApplication::clipboard()->setText(text);
        w.Memo1->clear();
        w.Memo1->paste();
        QGuiApplication::clipboard()->clear();
        w.Edit1->setText(QStringLiteral("pw"));
        f.click(w.Button3);
        QVERIFY(windowResponds(w));
        QCOMPARE(w.width(), TForm1::WideWidth);

        const QString encoded = w.Memo2->toPlainText();
        QVERIFY(encoded.size() >= text.size());
        f.decrypt(encoded, QStringLiteral("pw"));
        QVERIFY(windowResponds(w));
        QCOMPARE(f.messages().messages().size(), 1); // the help file missing at start-up
        const QString back = w.Memo1->toPlainText();
        QString expected = text;
        if (expected.endsWith(u'\n'))
            expected.chop(1); // a line break at the very end adds no line
        if (back != expected) {
            qsizetype at = 0;
            while (at < back.size() && at < expected.size() && back[at] == expected[at])
                ++at;
            QCOMPARE(back.mid(at - 20, 60), expected.mid(at - 20, 60));
            QCOMPARE(back.size(), expected.size());
        }

        const qint64 grown = peakMemory() - before;
        qInfo("%lld characters: memory grew by %lld MB", qint64(text.size()), grown >> 20);
        QVERIFY2(grown < bytesPerChar * text.size(), qPrintable(QString::number(grown >> 20)));

        // The window takes the next click at once.
        f.click(w.Button7);
        QVERIFY(w.Button1->isEnabled());
    }

private slots:
    void aPasteOf50MegabytesInLines()
    {
        QString text;
        text.reserve(50 * 1024 * 1024);
        const QString line =
            QStringLiteral("Eine Zeile mit Umlauten äöüß und Zeichen !\"§$%&/()=? ");
        while (text.size() < 50 * 1024 * 1024)
            text += line + QString::number(text.size()) + u'\n';
        roundTrip(text, 60);
    }

    // Both views lay out the one line as a whole paragraph: glyphs and their positions take about
    // a hundred bytes per character under the address sanitizer, less without it.
    void aLineOf5MegabytesWithoutABreak()
    {
        QString text(5 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(u'a' + i % 26));
        roundTrip(text, 200);
    }

    // A line of words with runs of blanks between them: the views keep it in pieces that end at
    // blanks, and none of those blanks is lost or moved.
    void aLineOf2MegabytesWithBlanks()
    {
        QString text;
        text.reserve(2 * 1024 * 1024);
        const QString blanks[] = {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"),
                                  QStringLiteral(" \t ")};
        for (int i = 0; text.size() < 2 * 1024 * 1024; ++i)
            text += QStringLiteral("Wort%1").arg(i % 9973) + blanks[i % 4];
        text += QStringLiteral("Ende"); // a line's blanks at its ends do not travel
        roundTrip(text, 200);
    }

    // Every line is a block of its own in both views, a few hundred bytes each (more under the
    // address sanitizer): in proportion to the lines, not to their characters.
    void aMillionEmptyLines()
    {
        roundTrip(QStringLiteral("erste\n") + QString(1'000'000, u'\n') + QStringLiteral("letzte"),
                  2000);
    }

    // Encoded lines of pads, of characters outside the alphabet, of single symbols and of
    // characters beyond Latin-1 decode to something or nothing, never to a crash.
    void encodedTextFullOfPadsAndStrangers()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QStringList lines{encodedLines({QStringLiteral("pwerste Zeile")})};
        lines << QString(100'000, u'~') << QStringLiteral("~") << QStringLiteral("U~")
              << QStringLiteral("Uz~~~~~~") << QString(50'000, QChar(0x20AC))
              << QStringLiteral("äöü ÄÖÜ ß \t \u4E2D\u6587 \U0001F600 \uFFFF") + QChar(0xD800)
              << QStringLiteral("U") << QStringLiteral("Uz5") << QString(300'000, u'!');
        QString hostile = lines.join(u'\n');
        hostile += QStringLiteral("\r\n\r\r\n"); // other line breaks at the end
        f.decrypt(hostile, QStringLiteral("pw"));
        QVERIFY(windowResponds(w));
        QCOMPARE(f.messages().messages().size(), 1); // the help file missing at start-up
        const QStringList decoded = w.Memo1->toPlainText().split(u'\n');
        QVERIFY2(decoded.size() >= lines.size(), qPrintable(QString::number(decoded.size())));
        QCOMPARE(decoded.front(), QStringLiteral("erste Zeile"));
        for (const QString& line : decoded)
            for (const QChar c : line)
                QVERIFY(c.unicode() <= 0xFF);
        QCOMPARE(decoded[2], QString()); // a lone symbol decodes to nothing
    }

    // Decoded lines holding every control character and U+0000 land in the plaintext view
    // without cutting it short, and copy out as they are.
    void controlCharactersAndNulInTheDecodedText()
    {
        MainWindowFixture f;
        f.open();
        TForm1& w = f.w();
        QString controls;
        for (char16_t c = 0; c < 0x20; ++c)
            if (c != u'\n' && c != u'\r')
                controls += QChar(c);
        controls += QChar(0x7F);
        controls += QString(10'000, QChar(0));
        for (char16_t c = 0x80; c < 0xA0; ++c)
            controls += QChar(c);
        const QString afterwards = QStringLiteral("danach");
        f.decrypt(encodedLines({QStringLiteral("pw") + controls, afterwards}),
                  QStringLiteral("pw"));
        QVERIFY(windowResponds(w));
        QCOMPARE(f.messages().messages().size(), 1);
        const QString decoded = w.Memo1->toPlainText();
        QVERIFY(decoded.endsWith(u'\n' + afterwards));
        QCOMPARE(decoded.count(QChar(0)), controls.count(QChar(0)));
        QCOMPARE(decoded.size(), controls.size() + 1 + afterwards.size());
        w.Memo1->grab(); // paints
        f.click(w.Button8);
        QCOMPARE(QGuiApplication::clipboard()->text().size(), decoded.size());
    }
};

QTEST_MAIN(TestLargeInput)
#include "tst_large_input.moc"
