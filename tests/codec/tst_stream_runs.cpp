#include "codec/Alphabets.h"
#include "codec/Groups.h"
#include "codec/HeldBlanks.h"
#include "codec/LineCodec.h"
#include "codec/LineText.h"
#include "codec/StreamKernels.h"
#include "codec/StreamRuns.h"
#include "codec/TextRuns.h"

#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class StringSink : public codec::ByteSink
{
public:
    void write(const char* data, std::size_t size) override { bytes.append(data, size); }
    std::string bytes;
};

// Counts what it gets and keeps only the last bytes, for outputs too large to keep.
class CountingSink : public codec::ByteSink
{
public:
    void write(const char* data, std::size_t size) override
    {
        count += size;
        tail.assign(data + (size > 16 ? size - 16 : 0), data + size);
    }
    std::size_t count = 0;
    std::string tail;
};

// Room for held blanks in a temporary file, as the command gives it; counts the bytes it gets.
class FileOverflow : public codec::BlankOverflow
{
public:
    FileOverflow() : m_file(std::tmpfile())
    {
        if (!m_file)
            throw std::runtime_error("no temporary file");
    }
    ~FileOverflow() override { std::fclose(m_file); }
    FileOverflow(const FileOverflow&) = delete;
    FileOverflow& operator=(const FileOverflow&) = delete;

    void write(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override
    {
        if (::pwrite(fileno(m_file), data, size, off_t(offset)) != ssize_t(size))
            throw std::runtime_error("pwrite");
        written += size;
    }
    void read(std::uint64_t offset, std::uint8_t* data, std::size_t size) override
    {
        if (::pread(fileno(m_file), data, size, off_t(offset)) != ssize_t(size))
            throw std::runtime_error("pread");
    }

    std::uint64_t written = 0;

private:
    std::FILE* m_file;
};

std::string utf8(std::u16string_view latin1)
{
    std::string bytes;
    for (const char16_t c : latin1) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// What the streaming form must write for the whole-text functions' result: the same lines, each
// ended by a line feed.
std::string asLines(std::u16string_view joined, std::size_t lines)
{
    // The window's form ends with a line break only where its last line is empty (where no line
    // holds a line break of its own).
    if (lines == 0 || joined.ends_with(u'\n'))
        return utf8(joined);
    return utf8(joined) + '\n';
}

// Every kernel form this processor runs.
std::vector<std::pair<const char*, const codec::StreamKernels*>> kernelForms()
{
    std::vector<std::pair<const char*, const codec::StreamKernels*>> forms{
        {"scalar", &codec::StreamKernels::scalar()}};
    if (codec::StreamKernels::avx2())
        forms.emplace_back("avx2", codec::StreamKernels::avx2());
    return forms;
}

// Feeds `bytes` in pieces of random size (1 to maxPiece), as reads from a pipe come.
template <class Run>
bool feedInPieces(Run& run, const std::string& bytes, QRandomGenerator& random, int maxPiece)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t piece =
            std::min<std::size_t>(bytes.size() - at, 1 + random.bounded(maxPiece));
        if (!run.feed(bytes.data() + at, piece))
            return false;
        at += piece;
    }
    return run.finish();
}

std::string encrypt(const std::string& text, std::u16string_view prefix,
                    std::u16string_view alphabet = codec::EncryptionAlphabet,
                    const codec::StreamKernels& kernels = codec::StreamKernels::best())
{
    StringSink sink;
    codec::StreamEncryptor run(prefix, alphabet, sink, kernels);
    if (!run.feed(text.data(), text.size()) || !run.finish())
        return "<stopped>";
    return sink.bytes;
}

// Random text of every character U+0001..U+00FF, with many blanks and all three line breaks.
std::u16string randomText(QRandomGenerator& random, int length)
{
    static const std::u16string breaks[] = {u"\n", u"\r\n", u"\r"};
    std::u16string text;
    while (int(text.size()) < length) {
        switch (random.bounded(8)) {
        case 0:
            text += breaks[random.bounded(3)];
            break;
        case 1:
            text += static_cast<char16_t>(1 + random.bounded(0x20)); // blanks, CR and LF included
            break;
        default:
            text += static_cast<char16_t>(1 + random.bounded(0xFF));
        }
    }
    return text;
}

// Any alphabet of 65 distinct characters U+0021..U+00FF, most with symbols above U+007F.
std::u16string randomAlphabet(QRandomGenerator& random)
{
    std::u16string all;
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        all += c;
    for (std::size_t i = 0; i < 65; ++i)
        std::swap(all[i], all[i + random.bounded(int(all.size() - i))]);
    return all.substr(0, 65);
}

std::u16string u16(const char* latin1)
{
    std::u16string text;
    for (; *latin1; ++latin1)
        text += static_cast<char16_t>(static_cast<unsigned char>(*latin1));
    return text;
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestStreamRuns : public QObject
{
    Q_OBJECT

private slots:
    // The kernels the runs choose: the plain ones where CHIFFROLAN_PLAIN_KERNELS is 1 (the suite
    // runs the codec's tests once so), else AVX2 where the processor has it.
    void chooseTheKernelsAsTold()
    {
        const bool forced = qgetenv("CHIFFROLAN_PLAIN_KERNELS") == "1";
        const codec::StreamKernels* expected = !forced && codec::StreamKernels::avx2()
                                                   ? codec::StreamKernels::avx2()
                                                   : &codec::StreamKernels::scalar();
        QCOMPARE(&codec::StreamKernels::best(), expected);
    }

    // The streaming runs against the window's whole-text functions, in both directions, on random
    // texts cut into random pieces, with the built-in alphabet and with random Latin-1 alphabets,
    // by every kernel form.
    void agreesWithTheWholeTextRuns()
    {
        QRandomGenerator random(20261216);
        for (const auto& [name, kernels] : kernelForms()) {
            for (int round = 0; round < 300; ++round) {
                const std::u16string alphabet = round % 3 == 0
                                                    ? randomAlphabet(random)
                                                    : std::u16string(codec::EncryptionAlphabet);
                const std::u16string text =
                    randomText(random, random.bounded(round < 250 ? 200 : 5000));
                std::u16string password;
                for (int i = random.bounded(1, 14); i > 0; --i)
                    password += static_cast<char16_t>(u'0' + random.bounded(75));
                const auto prefix = codec::PasswordPrefix(password);
                const std::size_t lines = codec::SplitLines(text).size();

                StringSink encrypted;
                codec::StreamEncryptor encryptor(prefix, alphabet, encrypted, *kernels);
                QVERIFY(feedInPieces(encryptor, utf8(text), random, round % 2 ? 7 : 70000));
                const std::u16string expected = codec::EncryptText(text, prefix, alphabet);
                QCOMPARE(encrypted.bytes, asLines(expected, lines));
                QCOMPARE(encryptor.lines(), lines);

                if (lines == 0)
                    continue;
                StringSink decrypted;
                codec::StreamDecryptor decryptor(prefix, alphabet, decrypted, *kernels);
                QVERIFY2(feedInPieces(decryptor, encrypted.bytes, random, round % 2 ? 5 : 70000),
                         name);
                // What the window makes of the same encoded text (whose last line break adds no
                // line).
                const std::u16string encoded = QString::fromUtf8(encrypted.bytes).toStdU16String();
                const auto back = codec::DecryptText(encoded, prefix, alphabet);
                QVERIFY(back.passwordMatches);
                QCOMPARE(decrypted.bytes, asLines(back.text, lines));
            }
        }
    }

    // Encoded text that no encryption wrote: foreign symbols, blanks inside lines, pads anywhere,
    // lines of every length. The password is taken from what the first line decodes to, so that
    // the check passes and every line's decoding shows.
    void decodesForeignSymbolsAndPadsAsTheWindowDoes()
    {
        QRandomGenerator random(4711);
        const std::u16string alphabet(codec::EncryptionAlphabet);
        for (const auto& [name, kernels] : kernelForms()) {
            for (int round = 0; round < 400; ++round) {
                std::u16string text;
                for (int i = random.bounded(round < 300 ? 120 : 3000); i > 0; --i) {
                    const int kind = random.bounded(20);
                    if (kind == 0)
                        text += u'\n';
                    else if (kind == 1)
                        text += u"\r\n";
                    else if (kind < 4)
                        text += alphabet[64]; // the pad
                    else if (kind < 6)
                        text += static_cast<char16_t>(1 + random.bounded(0xFF));
                    else
                        text += alphabet[random.bounded(64)];
                }
                const auto lines = codec::SplitLines(text);
                if (lines.empty())
                    continue;
                const std::u16string first =
                    codec::DecodeString(codec::TrimLine(lines.front()), alphabet);
                if (first.empty())
                    continue;
                const std::u16string password = first.substr(
                    0, 1 + random.bounded(int(std::min<std::size_t>(first.size(), 10))));
                if (password.find(u'\0') != std::u16string::npos)
                    continue;

                StringSink decrypted;
                codec::StreamDecryptor decryptor(password, alphabet, decrypted, *kernels);
                QVERIFY2(feedInPieces(decryptor, utf8(text), random, round % 2 ? 3 : 70000), name);
                const auto whole = codec::DecryptText(text, password, alphabet);
                QVERIFY(whole.passwordMatches);
                // A decoded line may hold a line break of its own: whether the window's form
                // ended an empty last line is told by that line.
                const bool lastLineEmpty =
                    lines.size() == 1
                        ? first.size() == password.size()
                        : codec::DecodeString(codec::TrimLine(lines.back()), alphabet).empty();
                QCOMPARE(decrypted.bytes,
                         utf8(whole.text) + (lastLineEmpty ? std::string() : std::string("\n")));
            }
        }
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<bool>("passes");
        QTest::newRow("exact") << "Abc1" << QByteArray("Text\nzwei") << true;
        QTest::newRow("beginning of it") << "Ab" << QByteArray("Text") << true;
        QTest::newRow("other case") << "abc1" << QByteArray("Text") << false;
        QTest::newRow("empty") << "" << QByteArray("Text") << false;
        QTest::newRow("longer than the first line")
            << "Abc1TextX" << QByteArray("Text\nX") << false;
        QTest::newRow("reaching into the text") << "Abc1Te" << QByteArray("Text") << true;
    }
    // The check against the password the text was encrypted with ("Abc1"): nothing is written
    // unless it passes.
    void passwordCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, plain);
        QFETCH(bool, passes);
        const std::string encrypted = encrypt(plain.toStdString(), u"Abc1");
        for (const auto& [name, kernels] : kernelForms()) {
            StringSink sink;
            codec::StreamDecryptor run(typed.toStdU16String(), codec::EncryptionAlphabet, sink,
                                       *kernels);
            run.feed(encrypted.data(), encrypted.size());
            QCOMPARE(run.finish(), passes);
            QCOMPARE(run.check() == codec::StreamDecryptor::Check::Passed, passes);
            if (!passes)
                QCOMPARE(sink.bytes, std::string());
        }
    }

    // A wrong password is known from the first line's first group: the rest is never read.
    void wrongPasswordStopsAtTheFirstLine()
    {
        const std::string encrypted = encrypt(std::string(100000, 'x'), u"Geheim");
        StringSink sink;
        codec::StreamDecryptor run(u"Falsch", codec::EncryptionAlphabet, sink);
        QVERIFY(!run.feed(encrypted.data(), 64));
        QCOMPARE(run.check(), codec::StreamDecryptor::Check::Failed);
        QVERIFY(!run.problem());
    }

    void pieceBoundaries_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QByteArray>("whole");
        QTest::newRow("CR ends a piece, LF begins the next")
            << QByteArrayList{"eins\r", "\nzwei"} << QByteArray("eins\r\nzwei");
        QTest::newRow("CR alone at a piece's end")
            << QByteArrayList{"eins\r", "zwei"} << QByteArray("eins\rzwei");
        QTest::newRow("UTF-8 character cut in two")
            << QByteArrayList{"gr\xC3", "\xBC\xC3", "\x9F"} << QByteArray("gr\xC3\xBC\xC3\x9F");
        QTest::newRow("blanks held across pieces")
            << QByteArrayList{"a \t", " ", "\x01 b  ", "  \n"} << QByteArray("a \t \x01 b  \n");
        QTest::newRow("leading blanks across pieces")
            << QByteArrayList{"  ", "\t", "a"} << QByteArray("a");
        QTest::newRow("byte order mark cut in three")
            << QByteArrayList{"\xEF", "\xBB", "\xBFx"} << QByteArray("x");
    }
    void pieceBoundaries()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QByteArray, whole);
        StringSink sink;
        codec::StreamEncryptor run(u"pw", codec::EncryptionAlphabet, sink);
        for (const QByteArray& piece : pieces)
            QVERIFY(run.feed(piece.constData(), std::size_t(piece.size())));
        QVERIFY(run.finish());
        QCOMPARE(sink.bytes, encrypt(whole.toStdString(), u"pw"));
    }

    void problemsWithTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<uint>("character");
        using Kind = codec::TextProblem::Kind;
        QTest::newRow("euro sign")
            << QByteArray("ab\r\ncd\xE2\x82\xAC") << int(Kind::Uncarriable) << 2 << 3 << 0x20ACu;
        QTest::newRow("emoji, after Latin-1 characters")
            << QByteArray("\n\r\xC3\xA4\xC3\xB6\xF0\x9F\x98\x80") << int(Kind::Uncarriable) << 3
            << 3 << 0x1F600u;
        QTest::newRow("byte order mark inside the text")
            << QByteArray("a\xEF\xBB\xBF") << int(Kind::Uncarriable) << 1 << 2 << 0xFEFFu;
        QTest::newRow("NUL") << QByteArray("abc\ndef\0", 8) << int(Kind::NulCharacter) << 2 << 4
                             << 0u;
        QTest::newRow("lone continuation byte")
            << QByteArray("x\x80") << int(Kind::InvalidUtf8) << 1 << 2 << 0u;
        QTest::newRow("overlong slash")
            << QByteArray("\xC0\xAF") << int(Kind::InvalidUtf8) << 1 << 1 << 0u;
        QTest::newRow("surrogate")
            << QByteArray("ab\xED\xA0\x80") << int(Kind::InvalidUtf8) << 1 << 3 << 0u;
        QTest::newRow("lead without continuation")
            << QByteArray("\xC3x") << int(Kind::InvalidUtf8) << 1 << 1 << 0u;
        QTest::newRow("cut off at the end")
            << QByteArray("ok\n\xE2\x82") << int(Kind::InvalidUtf8) << 2 << 1 << 0u;
        QTest::newRow("Latin-1 instead of UTF-8") << QByteArray("Stra\xDF"
                                                                "e")
                                                  << int(Kind::InvalidUtf8) << 1 << 5 << 0u;
        QTest::newRow("far into a long line")
            << QByteArray(5000, 'a') + "\xFF" << int(Kind::InvalidUtf8) << 1 << 5001 << 0u;
    }
    // Each problem stops both runs with its kind, its line and column (in characters).
    void problemsWithTheirPlace()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(uint, character);
        QRandomGenerator random(7);
        for (const auto& [name, kernels] : kernelForms()) {
            for (const int maxPiece : {1, 3, 100000}) {
                StringSink sink;
                codec::StreamEncryptor run(u"pw", codec::EncryptionAlphabet, sink, *kernels);
                QVERIFY(!feedInPieces(run, text.toStdString(), random, maxPiece));
                QVERIFY(run.problem());
                QCOMPARE(int(run.problem()->kind), kind);
                QCOMPARE(run.problem()->line, std::uint64_t(line));
                QCOMPARE(run.problem()->column, std::uint64_t(column));
                QCOMPARE(uint(run.problem()->character), character);
            }
        }
        // The decryption run reads its text by the same rules, once the password is past.
        const std::string encryptedStart = encrypt("x", u"pw");
        StringSink sink;
        codec::StreamDecryptor run(u"pw", codec::EncryptionAlphabet, sink);
        const std::string both = encryptedStart + text.toStdString();
        QVERIFY(!feedInPieces(run, both, random, 1000));
        QVERIFY(run.problem());
        QCOMPARE(int(run.problem()->kind), kind);
        QCOMPARE(run.problem()->line, std::uint64_t(line + 1));
    }

    void linesInOnePiece_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("length");
        QTest::newRow("more lines than one hand-over") << 5000 << 7;
        QTest::newRow("lines of every block count") << 400 << 200;
        // After the first, which carries the password and goes its own way; in the first piece
        // the command reads, so in ASCII.
        QTest::newRow("a line longer than one output reservation") << 2 << 50000;
        QTest::newRow("a line longer than the decoded characters' room") << 2 << 25000;
    }
    // A text fed in one piece, whose lines the runs take in batches: every line comes out as the
    // whole-text runs give it, in both directions, on every kernel form.
    void linesInOnePiece()
    {
        QFETCH(int, lines);
        QFETCH(int, length);
        QRandomGenerator random(length);
        std::u16string text = u"Kopf\n";
        const int highest = length > 1000 ? 0x7E : 0xFF;
        for (int i = 1; i < lines; ++i) {
            const int n = length > 1000 ? length : random.bounded(length / 2, length + 1);
            for (int k = 0; k < n; ++k)
                text += static_cast<char16_t>(0x21 + random.bounded(highest - 0x21 + 1));
            text += i % 3 == 0 ? u"\r\n" : u"\n";
        }
        const std::string bytes = utf8(text);
        const std::string expected =
            asLines(codec::EncryptText(text, u"pw", codec::EncryptionAlphabet), std::size_t(lines));
        for (const auto& [name, kernels] : kernelForms()) {
            QCOMPARE(encrypt(bytes, u"pw", codec::EncryptionAlphabet, *kernels), expected);
            StringSink decrypted;
            codec::StreamDecryptor run(u"pw", codec::EncryptionAlphabet, decrypted, *kernels);
            QVERIFY2(run.feed(expected.data(), expected.size()) && run.finish(), name);
            const auto whole = codec::DecryptText(QString::fromUtf8(expected).toStdU16String(),
                                                  u"pw", codec::EncryptionAlphabet);
            QCOMPARE(decrypted.bytes, asLines(whole.text, std::size_t(lines)));
        }
    }

    // A byte order mark at the start is no character of the text; without lines there is no
    // output at all.
    void startAndEmptyText()
    {
        QCOMPARE(encrypt("\xEF\xBB\xBF"
                         "a",
                         u"pw"),
                 encrypt("a", u"pw"));
        QCOMPARE(encrypt("", u"pw"), std::string());
        QCOMPARE(encrypt("\xEF\xBB\xBF", u"pw"), std::string());
        // A text of one empty line still carries the prefix.
        QCOMPARE(encrypt("\n", u"pw"),
                 utf8(codec::EncodeString(u"pw", codec::EncryptionAlphabet)) + '\n');
    }

    // Blanks inside a line, more runs of them than memory keeps: they go through the overflow
    // the caller gives, or stay in memory without one, and come back in order; at the line's end
    // they are dropped.
    void manyBlanksInsideALine()
    {
        std::string line = "a";
        for (int i = 0; i < 3 * 4096 + 17; ++i)
            line += i % 3 == 0 ? '\t' : i % 3 == 1 ? ' ' : '\x01';
        const std::string text = line + "b\n" + line + "\r\n" + line;
        const std::u16string whole = u16(text.c_str());
        const std::string expected =
            asLines(codec::EncryptText(whole, u"pw", codec::EncryptionAlphabet), 3);
        QCOMPARE(encrypt(text, u"pw"), expected);
        FileOverflow overflow;
        StringSink encrypted;
        codec::StreamEncryptor encryptor(u"pw", codec::EncryptionAlphabet, encrypted,
                                         codec::StreamKernels::best(), &overflow);
        QVERIFY(encryptor.feed(text.data(), text.size()) && encryptor.finish());
        QCOMPARE(encrypted.bytes, expected);
        QVERIFY(overflow.written >= 2 * 4096);
        StringSink decrypted;
        codec::StreamDecryptor decryptor(u"pw", codec::EncryptionAlphabet, decrypted);
        QVERIFY(decryptor.feed(expected.data(), expected.size()) && decryptor.finish());
        QCOMPARE(decrypted.bytes, line + "b\n" + "a\n" + "a\n");
    }

    // One line of 96 MB, of text and of mixed blanks, through both runs: memory does not grow
    // with the line.
    void memoryStaysFlatOnAHugeLine()
    {
        const long before = peakResidentKb();
        std::string piece(1 << 20, '\0');
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26);
        std::string blanks(1 << 20, '\0');
        for (std::size_t i = 0; i < blanks.size(); ++i)
            blanks[i] = i % 2 ? ' ' : '\t';

        CountingSink encrypted;
        FileOverflow overflow;
        codec::StreamEncryptor encryptor(u"pw", codec::EncryptionAlphabet, encrypted,
                                         codec::StreamKernels::best(), &overflow);
        for (int i = 0; i < 64; ++i)
            QVERIFY(encryptor.feed(piece.data(), piece.size()));
        for (int i = 0; i < 32; ++i)
            QVERIFY(encryptor.feed(blanks.data(), blanks.size()));
        QVERIFY(encryptor.feed("z", 1) && encryptor.finish());
        // The prefix, the text, the blanks and the last character: one line.
        QCOMPARE(encrypted.count, ((std::size_t(96) << 20) + 2 + 1 + 2) / 3 * 4 + 1);
        const std::string last = utf8(codec::EncodeString(u"\t z", codec::EncryptionAlphabet));
        QCOMPARE(encrypted.tail.substr(encrypted.tail.size() - 5), last + '\n');
        QVERIFY(overflow.written > std::uint64_t(31) << 20); // the blanks waited there

        // An encoded line of 96 MB after the password (3 MiB pieces, whole groups).
        CountingSink decrypted;
        codec::StreamDecryptor decryptor(u"pw", codec::EncryptionAlphabet, decrypted);
        const std::string head = encrypt("x", u"pw");
        QVERIFY(decryptor.feed(head.data(), head.size() - 1)); // without its line feed
        std::string symbols(3 << 20, 'A');
        for (std::size_t i = 0; i < symbols.size(); ++i)
            symbols[i] = static_cast<char>(codec::EncryptionAlphabet[(i * 7) % 64]);
        for (int i = 0; i < 32; ++i)
            QVERIFY(decryptor.feed(symbols.data(), symbols.size()));
        QVERIFY(decryptor.finish());
        QVERIFY(decrypted.count > std::size_t(32) * (3 << 20) / 4 * 3);
        // The sanitizer's quarantine keeps freed memory, so the figure means nothing there.
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(
            peakResidentKb() - before < 16 * 1024,
            qPrintable(QString::number(peakResidentKb() - before) + QStringLiteral(" kB more")));
#else
        Q_UNUSED(before);
#endif
    }

    // The vector form of each kernel gives the same bytes as the plain one, on random bytes, on
    // text with damaged UTF-8, line breaks and blanks, and on symbols with pads and foreign
    // characters.
    void kernelsAgree()
    {
        const codec::StreamKernels* avx2 = codec::StreamKernels::avx2();
        if (!avx2)
            QSKIP("this processor has no AVX2");
        const codec::StreamKernels& scalar = codec::StreamKernels::scalar();
        QRandomGenerator random(99);
        std::array<std::uint8_t, 256> values{};
        std::array<std::uint8_t, 65> symbols{};
        const auto alphabet = codec::EncryptionAlphabet;
        codec::groups::fillValueTable(alphabet, values.data());
        for (int i = 0; i < 65; ++i)
            symbols[i] = static_cast<std::uint8_t>(alphabet[i]);
        for (int round = 0; round < 3000; ++round) {
            const int size = random.bounded(400);
            std::vector<std::uint8_t> in(size + codec::LineMargin);
            const int style = round % 5;
            for (auto& b : in) {
                if (style == 0)
                    b = static_cast<std::uint8_t>(random.bounded(256));
                else if (style == 1) // mostly valid two-byte UTF-8, some damage
                    b = static_cast<std::uint8_t>(random.bounded(10) ? 0x41 : 0xC3);
                else if (style == 2) // text in lines, now and then a NUL
                    b = static_cast<std::uint8_t>("ab \t\n\r\xC3"[random.bounded(7)]);
                else
                    b = static_cast<std::uint8_t>(alphabet[random.bounded(style == 3 ? 65 : 64)]);
                if (style > 1 && random.bounded(2000) == 0)
                    b = static_cast<std::uint8_t>(random.bounded(2) ? 0 : 0xE2);
            }
            if (style == 1 || style == 2)
                for (int i = 0; i + 1 < size; ++i)
                    if (in[i] == 0xC3 && random.bounded(30))
                        in[i + 1] = static_cast<std::uint8_t>(0x80 + random.bounded(64));
            std::vector<std::uint8_t> a(2 * size + 64), b(2 * size + 64);
            std::vector<std::uint32_t> breaksA(size + 1), breaksB(size + 1);
            const auto na = scalar.utf8ToLatin1(in.data(), size, a.data(), breaksA.data());
            const auto nb = avx2->utf8ToLatin1(in.data(), size, b.data(), breaksB.data());
            QCOMPARE(nb.taken, na.taken);
            QCOMPARE(nb.written, na.written);
            QCOMPARE(nb.breaks, na.breaks);
            QVERIFY(std::equal(a.begin(), a.begin() + na.written, b.begin()));
            QVERIFY(std::equal(breaksA.begin(), breaksA.begin() + na.breaks, breaksB.begin()));

            const std::size_t utf8 = scalar.latin1ToUtf8(in.data(), size, a.data());
            QCOMPARE(avx2->latin1ToUtf8(in.data(), size, b.data()), utf8);
            QVERIFY(std::equal(a.begin(), a.begin() + utf8, b.begin()));

            std::fill(a.begin(), a.end(), 0);
            std::fill(b.begin(), b.end(), 0);
            scalar.encodeGroups(in.data(), size / 3, symbols.data(), a.data());
            avx2->encodeGroups(in.data(), size / 3, symbols.data(), b.data());
            QVERIFY(std::equal(a.begin(), a.begin() + size / 3 * 4, b.begin()));

            const std::size_t groups = size / 4;
            const std::size_t da = scalar.decodeGroups(in.data(), groups, values.data(), a.data());
            const std::size_t db = avx2->decodeGroups(in.data(), groups, values.data(), b.data());
            QCOMPARE(da, db);
            QVERIFY(std::equal(a.begin(), a.begin() + 3 * da, b.begin()));

            // The bytes as lines of every length, empty ones included.
            std::vector<codec::LineSpan> lines;
            for (int at = 0; at < size;) {
                const int length =
                    std::min(size - at, random.bounded(random.bounded(2) ? 12 : 300));
                lines.push_back({std::uint32_t(at), std::uint32_t(at + length)});
                at += length + random.bounded(3);
            }
            std::vector<std::uint8_t> la(2 * size + 5 * lines.size() + codec::LineMargin),
                lb(la.size());
            const std::size_t ea = scalar.encodeLines(in.data(), lines.data(), lines.size(),
                                                      symbols.data(), la.data());
            QCOMPARE(
                avx2->encodeLines(in.data(), lines.data(), lines.size(), symbols.data(), lb.data()),
                ea);
            QVERIFY(std::equal(la.begin(), la.begin() + ea, lb.begin()));
            const std::size_t ka =
                scalar.decodeLines(in.data(), lines.data(), lines.size(), values.data(), la.data());
            QCOMPARE(
                avx2->decodeLines(in.data(), lines.data(), lines.size(), values.data(), lb.data()),
                ka);
            QVERIFY(std::equal(la.begin(), la.begin() + ka, lb.begin()));
        }
    }

    void decodingStopsBeforeGroupsItLeaves_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("character");
        const int pad = codec::EncryptionAlphabet[64];
        for (const int group : {0, 5, 8, 11}) {
            const QByteArray at = "group " + QByteArray::number(group);
            QTest::newRow((at + ", pad").constData()) << group << 2 << pad;
            QTest::newRow((at + ", space").constData()) << group << 0 << int(' ');
            QTest::newRow((at + ", '=' (no symbol)").constData()) << group << 3 << int('=');
            QTest::newRow((at + ", U+00E4 (no symbol)").constData()) << group << 1 << 0xE4;
        }
    }
    // Every decoding loop, plain or vector, over bytes or UTF-16, takes the groups before the first
    // group that holds a pad or a character outside the alphabet, and no further: that group is
    // the plain code's, which decodes it by the codec's rules.
    void decodingStopsBeforeGroupsItLeaves()
    {
        QFETCH(int, group);
        QFETCH(int, place);
        QFETCH(int, character);
        const auto alphabet = codec::EncryptionAlphabet;
        std::array<std::uint8_t, 256> values{};
        codec::groups::fillValueTable(alphabet, values.data());
        std::u16string line;
        for (int i = 0; i < 4 * 12; ++i)
            line += alphabet[(i * 7) % 64];
        line[4 * group + place] = static_cast<char16_t>(character);
        std::vector<std::uint8_t> bytes(line.begin(), line.end());
        for (const auto& [name, kernels] : kernelForms()) {
            std::vector<std::uint8_t> out(3 * 12 + codec::KernelMargin);
            std::u16string out16(3 * 12 + codec::KernelMargin, u'\0');
            QCOMPARE(kernels->decodeGroups(bytes.data(), 12, values.data(), out.data()),
                     std::size_t(group));
            QCOMPARE(kernels->decodeGroups16(line.data(), 12, values.data(), out16.data()),
                     std::size_t(group));
        }
        // The group decodes as the rules say: the pad in its third place ends it after one
        // character, a character outside the alphabet reads as value 0.
        std::u16string asRead = line;
        if (character != alphabet[64])
            asRead[4 * group + place] = alphabet[0];
        const std::u16string decoded = codec::DecodeString(line, alphabet);
        QCOMPARE(decoded.size(), std::size_t(3 * 12 - (character == alphabet[64] ? 2 : 0)));
        if (character != alphabet[64])
            QVERIFY(decoded == codec::DecodeString(asRead, alphabet));
    }

    // The same for the window's kernels over UTF-16: symbols with a share of pads, of foreign
    // characters and of characters above U+00FF (which decoding leaves to its caller, and whose
    // high byte encoding drops), and alphabets with symbols above U+00FF.
    void utf16KernelsAgree()
    {
        const codec::StreamKernels* avx2 = codec::StreamKernels::avx2();
        if (!avx2)
            QSKIP("this processor has no AVX2");
        const codec::StreamKernels& scalar = codec::StreamKernels::scalar();
        QRandomGenerator random(2026);
        for (int round = 0; round < 3000; ++round) {
            std::u16string alphabet =
                round % 3 == 0 ? randomAlphabet(random) : std::u16string(codec::EncryptionAlphabet);
            if (round % 10 == 1)
                alphabet[random.bounded(64)] = u'\u0416';
            std::array<std::uint8_t, 256> values{};
            codec::groups::fillValueTable(alphabet, values.data());

            // Runs of clean symbols, for the vector loops, and now and then something else.
            const int size = random.bounded(400);
            const int rarity = 1 + random.bounded(200);
            std::u16string in(size, u'\0');
            for (char16_t& c : in) {
                switch (random.bounded(rarity) == 0 ? random.bounded(3) : 3) {
                case 0:
                    c = alphabet[64];
                    break;
                case 1:
                    c = static_cast<char16_t>(random.bounded(0x100));
                    break;
                case 2:
                    c = static_cast<char16_t>(0x100 + random.bounded(0xFF00));
                    break;
                default:
                    c = alphabet[random.bounded(64)];
                }
            }
            std::u16string a(2 * size + codec::KernelMargin, u'\0');
            std::u16string b(2 * size + codec::KernelMargin, u'\0');
            scalar.encodeGroups16(in.data(), size / 3, alphabet.data(), a.data());
            avx2->encodeGroups16(in.data(), size / 3, alphabet.data(), b.data());
            QCOMPARE(b, a);

            const std::size_t groups = size / 4;
            const std::size_t da =
                scalar.decodeGroups16(in.data(), groups, values.data(), a.data());
            const std::size_t db = avx2->decodeGroups16(in.data(), groups, values.data(), b.data());
            QCOMPARE(db, da);
            QCOMPARE(b.substr(0, 3 * db), a.substr(0, 3 * da));
        }
    }

    // Where the processor has the vector form, the runs and the window's codec use it, unless
    // CHIFFROLAN_PLAIN_KERNELS=1 asks for the plain one (the suite runs the codec's tests so, too).
    void bestFollowsTheProcessorAndTheSwitch()
    {
        const bool forced = qgetenv("CHIFFROLAN_PLAIN_KERNELS") == "1";
        const codec::StreamKernels* avx2 = codec::StreamKernels::avx2();
        const codec::StreamKernels* expected =
            avx2 && !forced ? avx2 : &codec::StreamKernels::scalar();
        QCOMPARE(&codec::StreamKernels::best(), expected);
    }
};

QTEST_GUILESS_MAIN(TestStreamRuns)
#include "tst_stream_runs.moc"
