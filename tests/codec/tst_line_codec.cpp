/*
 * Qt tests for a Base64-style line codec whose alphabet holds 64 symbols and then the pad.
 * EncodeString and DecodeString are checked against published vectors, worked symbol values,
 * group-by-group decoding cases and alphabets that are odd, repeated or the wrong length. A plain
 * per-character reference encoder and decoder is then compared with the codec over seeded random
 * lines, including a prepared LineCodec on the scalar kernels and, where available, the AVX2
 * kernels. TrimLine is tested last.
 */
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "codec/LineText.h"
#include "codec/StreamKernels.h"

#include <QRandomGenerator>
#include <QTest>
#include <set>

using namespace std::string_view_literals;

namespace {

// With this alphabet the codec is standard Base64, so published vectors apply.
constexpr std::u16string_view Rfc4648 =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Views the UTF-16 code units as QChars, which are also 16 bits wide, so the QString keeps every
// unit, lone surrogates and NULs included.
QString q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string u(const QString& text)
{
    return text.toStdU16String();
}

// The symbol values of an encoded line, by the alphabet that wrote it.
QList<int> valuesOf(std::u16string_view encoded, std::u16string_view alphabet)
{
    // find gives the first position of each character, so the pad at position 64 reads as 64. For
    // example, "a" encodes to {24, 16, 64, 64}.
    QList<int> values;
    for (char16_t c : encoded)
        values.append(static_cast<int>(alphabet.find(c)));
    return values;
}

std::u16string allLatin1()
{
    std::u16string text;
    // char16_t can hold 0x100, so the loop ends after exactly 256 characters, U+0000 through
    // U+00FF.
    for (char16_t c = 0; c <= 0xFF; ++c)
        text += c;
    return text;
}

// The decoding rules one character at a time, as plainly as they can be written: the reference the
// codec's faster loops are checked against.
std::u16string referenceDecode(std::u16string_view encoded, std::u16string_view alphabet)
{
    // Only the first AlphabetLength characters count as symbols, so extra characters in an
    // alphabet that is too long decode as 0, like any other unknown character.
    const std::u16string_view symbols = alphabet.substr(0, codec::AlphabetLength);
    const auto value = [&](std::size_t at) {
        // Positions past the end read as PadValue, so a trailing group of two or three characters
        // decodes as if it were padded.
        if (at >= encoded.size())
            return codec::PadValue;
        const std::size_t found = symbols.find(encoded[at]);
        // A character that is not in the alphabet (a space, or a wide character) reads as 0. It is
        // never skipped.
        return found == std::u16string_view::npos ? 0 : static_cast<int>(found);
    };
    std::u16string decoded;
    // A group needs at least two characters, so a lone trailing symbol is dropped: "YWJjY" decodes
    // to the same three bytes as "YWJj".
    for (std::size_t i = 0; i + 1 < encoded.size(); i += 4) {
        const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
        // The masks keep each value to six bits, so a pad in the first or second place adds no
        // bits. Worked example: "YWJj" is 24, 22, 9, 35, giving (96|1)=97, (96|2)=98 and
        // (64|35)=99, which is "abc".
        decoded += static_cast<char16_t>(((a & 63) << 2) | ((b & 48) >> 4));
        // A pad in the third place ends the group, and the fourth character is then never read.
        // This is why "YW=j" gives only 97.
        if (c == codec::PadValue)
            continue;
        decoded += static_cast<char16_t>(((b & 15) << 4) | ((c & 60) >> 2));
        if (d != codec::PadValue)
            decoded += static_cast<char16_t>(((c & 3) << 6) | (d & 63));
    }
    return decoded;
}

std::u16string referenceEncode(std::u16string_view text, std::u16string_view alphabet)
{
    // A value the alphabet cannot supply becomes NUL, so an empty or short alphabet still yields
    // four characters for each group.
    const auto symbol = [&](unsigned v) { return v < alphabet.size() ? alphabet[v] : u'\0'; };
    std::u16string encoded;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const std::size_t left = text.size() - i;
        // Only the low byte of each code unit is encoded.
        const unsigned b1 = text[i] & 0xFFu;
        const unsigned b2 = left > 1 ? text[i + 1] & 0xFFu : 0u;
        const unsigned b3 = left > 2 ? text[i + 2] & 0xFFu : 0u;
        encoded += symbol(b1 >> 2);
        encoded += symbol(((b1 & 3u) << 4) | (b2 >> 4));
        // Value 64 is the pad's position. Traced for "a": 97>>2=24, then (1<<4)|0=16, then two
        // pads.
        encoded += left > 1 ? symbol(((b2 & 15u) << 2) | (b3 >> 6)) : symbol(64);
        encoded += left > 2 ? symbol(b3 & 63u) : symbol(64);
    }
    return encoded;
}

// Random lines from the alphabet's symbols with a share of pads, characters outside the
// alphabet and characters above U+00FF, so that every kind of group turns up in every position:
// many short lines, and long ones with long runs of symbols alone, for the vector loops.
std::u16string randomLine(QRandomGenerator& random, std::u16string_view alphabet)
{
    // The characters here are not symbols of the built-in alphabets: a space, a no-break space,
    // 'x', a Cyrillic letter, a euro sign and a lone high surrogate.
    static constexpr std::u16string_view others = u" \u00A0x\u0416\u20AC\xD800";
    // One line in four is long, up to 199 characters. The others have at most 23.
    const bool isLong = random.bounded(4) == 0;
    std::u16string line(random.bounded(0, isLong ? 200 : 24), u'\0');
    // With rarity 5, pads and outside characters each take a tenth of the line. Long lines use
    // rarity from 5 up to 195, which leaves long unbroken runs of symbols.
    const int rarity = isLong ? 5 * random.bounded(1, 40) : 5;
    for (char16_t& c : line) {
        const int kind = random.bounded(2 * rarity);
        if (kind == 0)
            c = alphabet.size() > 64 ? alphabet[64] : u'~';
        else if (kind == 1)
            c = others[random.bounded(static_cast<int>(others.size()))];
        else
            c = alphabet.empty() ? u'a'
                                 : alphabet[random.bounded(static_cast<int>(alphabet.size()))];
    }
    return line;
}

} // namespace

// QTest runs every private slot as a test, and each _data slot supplies rows to the test slot of
// the same name.
class TestLineCodec : public QObject
{
    Q_OBJECT

private slots:
    void encodesRfc4648Vectors_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("f") << "f"
                           << "Zg==";
        QTest::newRow("fo") << "fo"
                            << "Zm8=";
        QTest::newRow("foo") << "foo"
                             << "Zm9v";
        QTest::newRow("foob") << "foob"
                              << "Zm9vYg==";
        QTest::newRow("fooba") << "fooba"
                               << "Zm9vYmE=";
        QTest::newRow("foobar") << "foobar"
                                << "Zm9vYmFy";
    }
    void encodesRfc4648Vectors()
    {
        QFETCH(QString, plain);
        QFETCH(QString, encoded);
        // Checks both directions on the same rows, so decoding must restore the padded lengths
        // exactly.
        QCOMPARE(q(codec::EncodeString(u(plain), Rfc4648)), encoded);
        QCOMPARE(q(codec::DecodeString(u(encoded), Rfc4648)), plain);
    }

    // The worked examples, as symbol values, with both built-in alphabets: the values are the
    // same, each written in its own alphabet's characters.
    void encodesWorkedExamplesAsValues_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("abc") << "abc" << QList<int>{24, 22, 9, 35};
        QTest::newRow("ab") << "ab" << QList<int>{24, 22, 8, 64};
        QTest::newRow("a") << "a" << QList<int>{24, 16, 64, 64};
    }
    void encodesWorkedExamplesAsValues()
    {
        QFETCH(QString, plain);
        QFETCH(QList<int>, values);
        // Each alphabet must give the same values as the worked examples. For "ab", 97 and 98 give
        // 24, 22, 8 and then the pad.
        for (const auto alphabet : {codec::EncryptionAlphabet, codec::StartupAlphabet, Rfc4648})
            QCOMPARE(valuesOf(codec::EncodeString(u(plain), alphabet), alphabet), values);
    }

    void encodedLengthFollowsFormula()
    {
        for (std::size_t n = 0; n <= 13; ++n) {
            const std::u16string text(n, u'x');
            const std::u16string encoded = codec::EncodeString(text, codec::EncryptionAlphabet);
            // Every started group of three becomes four characters. For example, n=4 gives
            // (6/3)*4=8, and n=0 gives an empty result.
            QCOMPARE(encoded.size(), (n + 2) / 3 * 4);
            QVERIFY(codec::DecodeString(encoded, codec::EncryptionAlphabet).size() <=
                    encoded.size());
        }
    }

    void encodingKeepsOnlyTheLowByte()
    {
        // U+20AC and U+0159 are written as their low bytes 0xAC and 0x59.
        const std::u16string encoded = codec::EncodeString(u"\u20AC\u0159", Rfc4648);
        // 0x59 is 'Y', so the two lines must encode identically.
        QCOMPARE(q(encoded), q(codec::EncodeString(u"\u00ACY", Rfc4648)));
        QCOMPARE(q(codec::DecodeString(encoded, Rfc4648)), q(u"\u00ACY"));
        // Lone surrogates are code units like any other.
        QCOMPARE(q(codec::DecodeString(codec::EncodeString(u"\xD800\xDC01"sv, Rfc4648), Rfc4648)),
                 q(u"\0\x01"sv));
    }

    void decodesByTheGroupRules_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QList<int>>("bytes");
        QTest::newRow("empty") << "" << QList<int>{};
        QTest::newRow("one symbol is ignored") << "Y" << QList<int>{};
        QTest::newRow("two symbols: padded group") << "YW" << QList<int>{97};
        QTest::newRow("three symbols: padded group") << "YWJ" << QList<int>{97, 98};
        QTest::newRow("full group") << "YWJj" << QList<int>{97, 98, 99};
        QTest::newRow("fifth symbol is ignored") << "YWJjY" << QList<int>{97, 98, 99};
        QTest::newRow("six symbols") << "YWJjYQ" << QList<int>{97, 98, 99, 97};
        QTest::newRow("seven symbols") << "YWJjYWI" << QList<int>{97, 98, 99, 97, 98};
        QTest::newRow("pad third ends the group") << "YW=j" << QList<int>{97};
        QTest::newRow("two pads") << "YW==" << QList<int>{97};
        QTest::newRow("pad first counts as 0") << "=WJj" << QList<int>{1, 98, 99};
        QTest::newRow("pad second counts as 0") << "Y=Jj" << QList<int>{96, 2, 99};
        // All four positions are pads. The first byte is (64&63)<<2 | (64&48)>>4 = 0, and the pad
        // in the third place ends the group.
        QTest::newRow("four pads") << "====" << QList<int>{0};
        QTest::newRow("space reads as 0") << " WJj" << QList<int>{1, 98, 99};
        // The space reads as 0, making the first group 24, 22, 0, 9, which gives 97, 96 and 9. The
        // lone trailing 'j' is then dropped.
        QTest::newRow("whitespace is not skipped") << "YW Jj" << QList<int>{97, 96, 9};
        // U+0159 is not in the alphabet and reads as 0. Its low byte 0x59 would be 'Y', but that
        // byte is never used.
        QTest::newRow("wide character is not its low byte") << "\u0159WJj" << QList<int>{1, 98, 99};
        QTest::newRow("zero bytes") << "AAAA" << QList<int>{0, 0, 0};
        QTest::newRow("highest bytes") << "////" << QList<int>{255, 255, 255};
        // Padding only ends its own group, and decoding carries on with the next four characters.
        QTest::newRow("pad in the middle of a line") << "YW==YWJj" << QList<int>{97, 97, 98, 99};
        QTest::newRow("pad group after a full one") << "YWJjYW==" << QList<int>{97, 98, 99, 97};
        QTest::newRow("pad fourth after a full group")
            << "YWJjYWI=" << QList<int>{97, 98, 99, 97, 98};
        QTest::newRow("wide character after a full group")
            << "YWJj\u0159WJj" << QList<int>{97, 98, 99, 1, 98, 99};
    }
    void decodesByTheGroupRules()
    {
        QFETCH(QString, encoded);
        QFETCH(QList<int>, bytes);
        QList<int> decoded;
        for (char16_t c : codec::DecodeString(u(encoded), Rfc4648))
            decoded.append(c);
        QCOMPARE(decoded, bytes);
    }

    void roundTripsEveryLatin1Character()
    {
        const std::u16string text = allLatin1();
        for (const auto alphabet : {codec::EncryptionAlphabet, codec::StartupAlphabet}) {
            // Lengths 256, 255, 254 and 253 leave remainders 1, 0, 2 and 1 modulo 3, so every kind
            // of final group is covered.
            for (std::size_t length = 0; length <= 3; ++length) {
                const std::u16string part = text.substr(0, text.size() - length);
                QCOMPARE(q(codec::DecodeString(codec::EncodeString(part, alphabet), alphabet)),
                         q(part));
            }
        }
    }

    void firstOccurrenceInTheAlphabetWins()
    {
        // 'B' stands twice: reading it gives its first position.
        std::u16string alphabet(Rfc4648);
        // Position 10 held 'K'. Now 'B' stands at positions 1 and 10 and must still decode as 1.
        alphabet[10] = u'B';
        QCOMPARE(q(codec::DecodeString(u"BBBB", alphabet)),
                 q(codec::DecodeString(u"BBBB", Rfc4648)));
    }

    // Not 65 characters: still a result, never a read outside the alphabet.
    void survivesAlphabetsOfTheWrongLength()
    {
        // An empty alphabet still yields one four-character group for three characters. Every
        // symbol is NUL.
        QCOMPARE(codec::EncodeString(u"abc", u"").size(), std::size_t{4});
        // With no symbols, every character reads as 0, so a full group decodes to three zero
        // bytes.
        QCOMPARE(q(codec::DecodeString(u"abcd", u"")), q(u"\0\0\0"sv));
        const std::u16string tooLong = std::u16string(Rfc4648) + u"\u0100\u0101";
        QCOMPARE(q(codec::EncodeString(u"foo", tooLong)), QStringLiteral("Zm9v"));
        // U+0100 sits past AlphabetLength, so it is not a symbol and reads as 0. Two characters
        // form a padded group, which gives one zero byte.
        QCOMPARE(q(codec::DecodeString(u"\u0100\u0100", tooLong)), q(u"\0"sv));
    }

    void alphabetAboveLatin1IsLookedUp()
    {
        std::u16string alphabet(Rfc4648);
        alphabet[0] = u'\u0416'; // value 0 written as a Cyrillic letter
        // Three zero bytes encode to four zero values, which are all written with the character
        // that replaced 'A'.
        const std::u16string encoded = codec::EncodeString(u"\0\0\0"sv, alphabet);
        QCOMPARE(q(encoded), q(u"\u0416\u0416\u0416\u0416"));
        // The Cyrillic letter reads as 0. The group is then 0, 22, 9, 35, which gives 1, 98 and
        // 99.
        QCOMPARE(q(codec::DecodeString(u"\u0416WJj", alphabet)), QStringLiteral("\u0001bc"));
        // Its low byte 0x16 is no symbol.
        QCOMPARE(q(codec::DecodeString(u"\u0016WJj", alphabet)), QStringLiteral("\u0001bc"));
    }

    void builtInAlphabetsAreValid()
    {
        for (const auto alphabet : {codec::EncryptionAlphabet, codec::StartupAlphabet}) {
            // A built-in alphabet must have AlphabetLength characters, all of them distinct. The
            // set has the same size only if no character repeats.
            QCOMPARE(alphabet.size(), codec::AlphabetLength);
            QCOMPARE(std::set<char16_t>(alphabet.begin(), alphabet.end()).size(),
                     codec::AlphabetLength);
            for (char16_t c : alphabet) {
                const bool printableAscii = c >= 0x21 && c <= 0x7E;
                // The space, the no-break space at 0xA0 and the soft hyphen at 0xAD are excluded
                // from the allowed ranges.
                const bool printableLatin1 = c >= 0xA1 && c <= 0xFF && c != 0xAD;
                // On failure, the message shows the offending character.
                QVERIFY2(printableAscii || printableLatin1, qPrintable(q({&c, 1})));
            }
        }
        QVERIFY(codec::EncryptionAlphabet != codec::StartupAlphabet);
    }

    void longLineRoundTrips()
    {
        // Because 131 is odd, the bytes cycle through all 256 values every 256 characters.
        std::u16string text(1'000'003, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>((i * 131) & 0xFF);
        const auto encoded = codec::EncodeString(text, codec::EncryptionAlphabet);
        // 1,000,003 characters give (1,000,005/3)*4 = 333,335*4 = 1,333,340 characters. The last
        // group carries two pads.
        QCOMPARE(encoded.size(), std::size_t{1'333'340});
        QVERIFY(codec::DecodeString(encoded, codec::EncryptionAlphabet) == text);
    }

    // The codec's loops against the rules written out plainly, over random lines in alphabets of
    // every shape; the prepared codec of a run, on every kernel form, must give exactly what the
    // two functions give.
    void matchesTheRulesOnRandomLines_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::newRow("encryption") << q(codec::EncryptionAlphabet);
        QTest::newRow("start-up, above U+007F") << q(codec::StartupAlphabet);
        QTest::newRow("RFC 4648") << q(Rfc4648);
        std::u16string wide(Rfc4648);
        // Puts symbol 3 and the pad above U+00FF, which tests lookups beyond a Latin-1 table.
        wide[3] = u'\u0416';
        wide[64] = u'\u20AC';
        QTest::newRow("symbols and pad above U+00FF") << q(wide);
        std::u16string repeated(Rfc4648);
        repeated[20] = u'B';
        QTest::newRow("a repeated symbol") << q(repeated);
        // With 40 characters there is no pad character. Encoding writes NUL for values 40 and up,
        // and randomLine uses '~' as the pad.
        QTest::newRow("too short") << q(Rfc4648.substr(0, 40));
        QTest::newRow("too long") << q(std::u16string(Rfc4648) + u"\u0416!");
    }
    void matchesTheRulesOnRandomLines()
    {
        QFETCH(QString, alphabet);
        const std::u16string symbols = u(alphabet);
        for (const codec::StreamKernels* kernels :
             {&codec::StreamKernels::scalar(), codec::StreamKernels::avx2()}) {
            if (!kernels)
                continue; // no AVX2 here
            const codec::LineCodec prepared(symbols, *kernels);
            // A fixed seed makes every run, and every failure, repeat the same lines.
            QRandomGenerator random(20261216);
            // The runs start with text that is not empty, so appendEncoded and appendDecoded must
            // append after it and keep it.
            std::u16string encodedRun = u"vorher";
            std::u16string decodedRun = u"vorher";
            std::u16string expectedEncodedRun = encodedRun;
            std::u16string expectedDecodedRun = decodedRun;
            for (int i = 0; i < 3000; ++i) {
                const std::u16string line = randomLine(random, symbols);
                const std::u16string encoded = referenceEncode(line, symbols);
                const std::u16string decoded = referenceDecode(line, symbols);
                QCOMPARE(q(codec::EncodeString(line, symbols)), q(encoded));
                QCOMPARE(q(codec::DecodeString(line, symbols)), q(decoded));
                prepared.appendEncoded(line, encodedRun);
                prepared.appendDecoded(line, decodedRun);
                // The expected runs join the reference results line by line. Each line must
                // therefore encode and decode on its own, with nothing carried over from the line
                // before.
                expectedEncodedRun += encoded;
                expectedDecodedRun += decoded;
            }
            QCOMPARE(q(encodedRun), q(expectedEncodedRun));
            QCOMPARE(q(decodedRun), q(expectedDecodedRun));
        }
    }

    // The prepared codec runs on the kernels it is given (the window's runs on the form the
    // processor runs best), and leaves to them every whole group they can take.
    void runsOnTheKernelsItIsGiven()
    {
        // The counters are static so the lambdas can update them without captures. They are never
        // reset, so the counts are only meaningful on the slot's first run in a process.
        static std::size_t encodedGroups = 0;
        static std::size_t decodedGroups = 0;
        codec::StreamKernels counting = codec::StreamKernels::scalar();
        counting.encodeGroups16 = [](const char16_t* in, std::size_t groups,
                                     const char16_t* symbols, char16_t* out) {
            encodedGroups += groups;
            codec::StreamKernels::scalar().encodeGroups16(in, groups, symbols, out);
        };
        counting.decodeGroups16 = [](const char16_t* in, std::size_t groups,
                                     const std::uint8_t* values, char16_t* out) {
            // The decode kernel reports how many groups it finished. Only those are counted, and
            // the codec handles whatever remains.
            const std::size_t done =
                codec::StreamKernels::scalar().decodeGroups16(in, groups, values, out);
            decodedGroups += done;
            return done;
        };
        const codec::LineCodec prepared(codec::EncryptionAlphabet, counting);
        std::u16string encoded;
        // The 31 characters include U+00DF, which fits in one byte. They form 10 whole groups, and
        // the last character goes into a padded group that the kernel is not given.
        prepared.appendEncoded(u"Dreißig Zeichen in zehn Gruppen", encoded); // 31: 10 whole
        QCOMPARE(encodedGroups, std::size_t{10});
        std::u16string decoded;
        prepared.appendDecoded(encoded, decoded);
        QCOMPARE(q(decoded), QStringLiteral("Dreißig Zeichen in zehn Gruppen"));
        // The encoded line has 11 groups, but only the 10 whole unpadded ones reach the decode
        // kernel.
        QCOMPARE(decodedGroups, std::size_t{10}); // the eleventh, with its pads, by the codec
    }

    void trimsControlCharactersAndSpaces_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << " \t \r"
                               << "";
        QTest::newRow("spaces and tabs") << "\t a b \t"
                                         << "a b";
        // NUL, U+0001 and U+001F count as control characters and are trimmed from both ends.
        QTest::newRow("control characters") << q(u"\x01\0x\x1F"sv) << "x";
        // U+00A0 is not trimmed. Spaces inside the line are kept as well, as the "a b" row shows.
        QTest::newRow("no-break space stays") << "\u00A0x\u00A0"
                                              << "\u00A0x\u00A0";
    }
    void trimsControlCharactersAndSpaces()
    {
        QFETCH(QString, line);
        QFETCH(QString, trimmed);
        QCOMPARE(q(codec::TrimLine(u(line))), trimmed);
    }
};

// No QApplication is created for these tests. The moc include supplies the Q_OBJECT code for this
// class, which is defined in the .cpp file.
QTEST_APPLESS_MAIN(TestLineCodec)
#include "tst_line_codec.moc"
