/*
 * Checks the codec helpers through Qt Test data-driven slots: line splitting, encrypting and
 * decrypting text line by line under a password, alphabet checks, judging typed characters and
 * generating passwords. Each `_data` slot fills rows that QTest feeds one at a time to the slot of
 * the same name without the suffix, which reads them with QFETCH in column order. The two helpers
 * turn the codec's UTF-16 strings and views into QString and QStringList so results compare with
 * QCOMPARE.
 */
#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "codec/PasswordRules.h"
#include "codec/TextRuns.h"

#include <QTest>

using namespace std::string_view_literals;

namespace {

// Reinterprets char16_t as QChar, both single 16-bit code units, and copies exactly size() units,
// so empty views, embedded nulls and lone surrogates come through unchanged.
QString q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// SplitLines yields views into `source`, so `source` must stay alive until q has copied each line;
// passing a temporary would leave the views dangling.
QStringList linesOf(const QString& text)
{
    QStringList lines;
    const std::u16string source = text.toStdU16String();
    for (const auto line : codec::SplitLines(source))
        lines.append(q(line));
    return lines;
}

} // namespace

class TestTextRuns : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtEveryKindOfLineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Rows fix the splitting rules: empty text gives no line and a final break adds none, yet
        // "\n" alone is one empty line; CR LF counts as one break, while LF followed by CR counts
        // as two.
        QTest::newRow("empty text has no line") << "" << QStringList{};
        QTest::newRow("one line") << "a" << QStringList{QStringLiteral("a")};
        QTest::newRow("final break adds none") << "a\n" << QStringList{QStringLiteral("a")};
        QTest::newRow("only a break") << "\n" << QStringList{QStringLiteral("")};
        QTest::newRow("CR LF") << "a\r\nb" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("lone CR") << "a\rb\r"
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("LF CR is two breaks")
            << "a\n\rb"
            << QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b")};
        QTest::newRow("empty lines kept") << "a\n\n\nb"
                                          << QStringList{QStringLiteral("a"), QStringLiteral(""),
                                                         QStringLiteral(""), QStringLiteral("b")};
    }
    void splitsAtEveryKindOfLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(text), lines);
    }

    void encryptionCarriesThePrefixInTheFirstLineOnly()
    {
        const auto alphabet = codec::EncryptionAlphabet;
        // Three input lines, the last break dropping out: " eins ", "\t" and "zwei".
        const std::u16string encoded = codec::EncryptText(u" eins \n\t\nzwei\n", u"pw", alphabet);
        // Splitting on LF alone rather than with linesOf shows the encoder separates lines with LF
        // and adds no break after the last one, since a trailing LF would give four parts.
        const QStringList lines = q(encoded).split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QString()); // a blank line encodes to nothing
        const auto back = codec::DecryptText(encoded, u"pw", alphabet);
        QVERIFY(back.passwordMatches);
        // Decryption trims each line and joins with LF, so " eins " comes back as "eins" and the
        // tab-only line as an empty one.
        QCOMPARE(q(back.text), QStringLiteral("eins\n\nzwei"));
        QCOMPARE(q(codec::EncryptText(u"", u"pw", alphabet)), QString());
    }

    // The result of each run splits into as many lines as its input: an empty last line, which a
    // final line break alone does not make, survives both runs.
    void everyLineSurvivesBothRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty last line") << "Hallo\n\n";
        QTest::newRow("blank last line") << "Hallo\n \t";
        QTest::newRow("only line breaks") << "\n\n\n";
        QTest::newRow("one empty line") << "\n";
        QTest::newRow("CR LF and lone CR") << "a\r\n\r\n\r";
        QTest::newRow("empty line inside") << "a\n\nb";
    }
    void everyLineSurvivesBothRuns()
    {
        QFETCH(QString, text);
        const auto alphabet = codec::EncryptionAlphabet;
        // Line counts must agree before and after encryption, and the decrypted lines must equal
        // the input lines trimmed; for example "Hallo\n \t" returns as "Hallo" and an empty line,
        // still two lines.
        const std::u16string encoded = codec::EncryptText(text.toStdU16String(), u"pw", alphabet);
        QCOMPARE(linesOf(q(encoded)).size(), linesOf(text).size());
        const auto back = codec::DecryptText(encoded, u"pw", alphabet);
        QVERIFY(back.passwordMatches);
        QStringList trimmed;
        for (const QString& line : linesOf(text))
            trimmed.append(line.trimmed());
        QCOMPARE(linesOf(q(back.text)), trimmed);
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("text");
        // "Text" is encrypted under "Abc1". A typed password passes when it is a non-empty,
        // case-sensitive prefix of the password followed by the text, and the result holds what
        // follows it: "Ab" leaves "c1Text". Any failure, including an empty password or one longer
        // than that line, yields empty text.
        QTest::newRow("exact") << "Abc1" << true << "Text";
        QTest::newRow("prefix of it") << "Ab" << true << "c1Text";
        QTest::newRow("reaching into the text") << "Abc1Te" << true << "xt";
        QTest::newRow("other case") << "abc1" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("longer than the line") << "Abc1TextX" << false << "";
    }
    void passwordCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        QFETCH(QString, text);
        const auto alphabet = codec::EncryptionAlphabet;
        const std::u16string encoded = codec::EncryptText(u"Text", u"Abc1", alphabet);
        const auto result = codec::DecryptText(encoded, typed.toStdU16String(), alphabet);
        QCOMPARE(result.passwordMatches, passes);
        QCOMPARE(q(result.text), text);
    }

    void emptyFirstLineNeverPasses()
    {
        // With an empty first line there is nothing for even a one-character password to match.
        const auto result = codec::DecryptText(u"\nabcd", u"a", codec::EncryptionAlphabet);
        QVERIFY(!result.passwordMatches);
    }

    void findsTheFirstUncarriableCharacter()
    {
        QVERIFY(!codec::FindUncarriableCharacter(u"ÄÖÜ äöü ÿ\n\r\n"));
        const auto euro = codec::FindUncarriableCharacter(u"a\r\nb\rc\nd €");
        QVERIFY(euro);
        QCOMPARE(euro->line, std::size_t{4});
        QCOMPARE(euro->column, std::size_t{3});
        QCOMPARE(euro->character, char32_t{0x20AC});
        // A surrogate pair is reported as one code point, a lone surrogate as its own code unit.
        const auto emoji = codec::FindUncarriableCharacter(u"x\U0001F600");
        QVERIFY(emoji);
        QCOMPARE(emoji->character, char32_t{0x1F600});
        const auto lone = codec::FindUncarriableCharacter(u"\xD800"sv);
        QVERIFY(lone);
        QCOMPARE(lone->character, char32_t{0xD800});
    }

    void checksAlphabets_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("position");
        // An alphabet must be exactly 65 characters, so the built-in one has that length and both
        // 64 and 66 fail with no character or position. Character and position stay 0 unless a
        // specific character is at fault; the position is 1-based.
        const QString good = q(codec::EncryptionAlphabet);
        const int none = int(codec::AlphabetProblem::None);
        const int unprintable = int(codec::AlphabetProblem::NotPrintable);
        QTest::newRow("built-in") << good << none << 0 << 0;
        QTest::newRow("start-up") << q(codec::StartupAlphabet) << none << 0 << 0;
        QTest::newRow("64") << good.left(64) << int(codec::AlphabetProblem::WrongLength) << 0 << 0;
        QTest::newRow("66") << good + u'\u00FF' << int(codec::AlphabetProblem::WrongLength) << 0
                            << 0;
        // Appending the first character as the 65th gives Repeated at position 65, with firstSeen
        // 1 checked below.
        QTest::newRow("repeat") << good.left(64) + good[0] << int(codec::AlphabetProblem::Repeated)
                                << int(good[0].unicode()) << 65;
        // Every character that shows nothing, wherever it stands.
        QTest::newRow("space first") << u' ' + good.mid(1) << unprintable << 0x20 << 1;
        QTest::newRow("delete") << good.left(11) + QChar(0x7F) + good.mid(12) << unprintable << 0x7F
                                << 12;
        QTest::newRow("C1 control") << good.left(64) + QChar(0x85) << unprintable << 0x85 << 65;
        QTest::newRow("byte Windows-1252 leaves undefined")
            << good.left(30) + QChar(0x81) + good.mid(31) << unprintable << 0x81 << 31;
        QTest::newRow("last C1") << QChar(0x9F) + good.mid(1) << unprintable << 0x9F << 1;
        QTest::newRow("no-break space")
            << good.left(5) + QChar(0xA0) + good.mid(6) << unprintable << 0xA0 << 6;
        QTest::newRow("soft hyphen")
            << good.left(40) + QChar(0xAD) + good.mid(41) << unprintable << 0xAD << 41;
        // Anything above Latin-1 is refused as not printable.
        QTest::newRow("above U+00FF") << QChar(0x100) + good.mid(1) << unprintable << 0x100 << 1;
        // The printable neighbours of the refused ranges serve.
        QString edges = QStringLiteral("~!\u00A1\u00AC\u00AE\u00FF");
        for (const QChar c : good)
            if (edges.size() < 65 && !edges.contains(c))
                edges += c;
        QTest::newRow("printable edges") << edges << none << 0 << 0;
    }
    void checksAlphabets()
    {
        QFETCH(QString, alphabet);
        QFETCH(int, problem);
        QFETCH(int, character);
        QFETCH(int, position);
        const codec::AlphabetCheck check = codec::CheckAlphabet(alphabet.toStdU16String());
        QCOMPARE(int(check.problem), problem);
        QCOMPARE(int(check.character), character);
        QCOMPARE(int(check.position), position);
        if (check.problem == codec::AlphabetProblem::Repeated)
            QCOMPARE(alphabet.indexOf(QChar(check.character)) + 1, qsizetype(check.firstSeen));
    }

    void judgesTypedCharacters_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("verdict");
        // `length` is the current count of typed characters and `limit` the maximum. Space, slash,
        // brackets, braces and non-ASCII letters are refused. Once length reaches limit, every
        // character except backspace (8) gets DiscardAtLimit, even one that would be refused
        // anyway, and a limit of zero is full from the start.
        const int accept = int(codec::KeyVerdict::Accept);
        const int discard = int(codec::KeyVerdict::Discard);
        const int atLimit = int(codec::KeyVerdict::DiscardAtLimit);
        QTest::newRow("letter") << int('a') << 0 << 1 << accept;
        QTest::newRow("at sign") << int('@') << 0 << 1 << accept;
        QTest::newRow("space") << int(' ') << 0 << 1 << discard;
        QTest::newRow("slash") << int('/') << 0 << 1 << discard;
        QTest::newRow("bracket") << int('[') << 0 << 1 << discard;
        QTest::newRow("brace") << int('{') << 0 << 1 << discard;
        QTest::newRow("umlaut") << 0xE4 << 0 << 1 << discard;
        QTest::newRow("full") << int('a') << 1 << 1 << atLimit;
        QTest::newRow("full, refused character") << int(' ') << 1 << 1 << atLimit;
        QTest::newRow("full, backspace") << 8 << 1 << 1 << accept;
        QTest::newRow("limit zero") << int('a') << 0 << 0 << atLimit;
    }
    void judgesTypedCharacters()
    {
        QFETCH(int, character);
        QFETCH(int, length);
        QFETCH(int, limit);
        QFETCH(int, verdict);
        QCOMPARE(int(codec::JudgeTypedCharacter(char16_t(character), length, limit)), verdict);
    }

    // Every candidate code in turn: the 14 outside the set are drawn again, so the result is the
    // first `length` characters of the set in order.
    void generatorSkipsCharactersOutsideItsSet()
    {
        int next = 0;
        // Each draw returns the next value of a counter modulo n, so candidates come in order and
        // `next` counts the draws: 61 kept plus 14 redrawn makes 75.
        const auto counting = [&next](int n) { return next++ % n; };
        const std::u16string password = codec::GeneratePassword(61, counting);
        QCOMPARE(q(password),
                 QStringLiteral("012345678ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(next, 75);
        QCOMPARE(q(codec::GeneratePassword(0, counting)), QString());
    }
};

// Builds main without an application object, which these tests never need.
QTEST_APPLESS_MAIN(TestTextRuns)
#include "tst_text_runs.moc"
