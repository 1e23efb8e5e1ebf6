// The one way the program replaces a file: what the folder shows while the new content is written
// and after, every way a replacement ends early, the content streamed in pieces, the file written
// in place where it cannot be replaced, and the leftovers of a replacement that was cut short.
// What a replacement keeps of a file's rights is held by the never tier
// (tests/never/tst_never_widened_rights.cpp), through the window's saves and the command.
#include "storage/FileReplacement.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using storage::FileReplacement;

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat statusOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A content of many lines, recognisable at every place.
QByteArray bigContent(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "Zeile " + QByteArray::number(line) + '\n';
    bytes.truncate(size);
    return bytes;
}

FileReplacement::Options options(bool named, bool inPlace = true)
{
    return {.existingAccess = O_WRONLY,
            .otherwise = inPlace ? FileReplacement::Otherwise::WriteInPlace
                                 : FileReplacement::Otherwise::Refuse,
            .namedNewFile = named};
}

void addNamedColumn()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed new file") << false;
    QTest::newRow("named new file, where the file system has no unnamed ones") << true;
}

} // namespace

class TestFileReplacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name = QStringLiteral("datei.txt")) const
    {
        return m_dir->filePath(name);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        testing::openToEveryone(m_dir->path(), 0755);
    }

    // A new file appears at the commit with its whole content, and not before: while it is
    // written, the folder shows nothing (or, without unnamed files, one name of the program's own
    // pattern). It gets the permissions the umask leaves, as any new file.
    void newFileAppearsWholeAtTheCommit_data() { addNamedColumn(); }
    void newFileAppearsWholeAtTheCommit()
    {
        QFETCH(bool, named);
        const mode_t oldMask = ::umask(027);
        FileReplacement file(path(), options(named));
        QCOMPARE(file.open(), 0);
        QCOMPARE(file.way(), FileReplacement::Way::NewFile);
        const QByteArray content = bigContent(300000);
        for (qsizetype done = 0; done < content.size(); done += 4096)
            QCOMPARE(file.write(content.constData() + done,
                                std::size_t(std::min<qsizetype>(4096, content.size() - done))),
                     0);
        const QStringList during = entries(m_dir->path());
        QCOMPARE(file.commit(), 0);
        ::umask(oldMask);

        if (named) {
            QCOMPARE(during.size(), 1);
            QVERIFY2(storage::isTemporaryNameOf(during.front(), QStringLiteral("datei.txt")),
                     qPrintable(during.front()));
            QCOMPARE(QString::fromStdString(file.temporaryPath()), QString());
        } else {
            QCOMPARE(during, QStringList());
        }
        QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("datei.txt")});
        QCOMPARE(testing::readFile(path()), content);
        QCOMPARE(statusOf(path()).st_mode & 07777, mode_t(0640));
    }

    // A replacement that ends early, given up or never committed, leaves the old file as it was
    // and nothing beside it.
    void abandonedReplacementLeavesNothing_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("exists");
        for (const bool named : {false, true})
            for (const bool exists : {false, true})
                QTest::addRow("%s, %s", named ? "named" : "unnamed",
                              exists ? "an old file" : "no file yet")
                    << named << exists;
    }
    void abandonedReplacementLeavesNothing()
    {
        QFETCH(bool, named);
        QFETCH(bool, exists);
        if (exists)
            testing::writeFile(path(), "alt\n");
        const QStringList before = entries(m_dir->path());
        {
            FileReplacement file(path(), options(named));
            QCOMPARE(file.open(), 0);
            QCOMPARE(file.write("neu\n", 4), 0);
            file.abandon();
            QCOMPARE(file.commit(), EBADF); // nothing left to commit
        }
        {
            FileReplacement file(path(), options(named));
            QCOMPARE(file.open(), 0);
            QCOMPARE(file.write("neu\n", 4), 0);
        } // never committed
        QCOMPARE(entries(m_dir->path()), before);
        QCOMPARE(testing::readFile(path()), exists ? QByteArray("alt\n") : QByteArray());
    }

    // A replaced file is a new file under the old name: another hard link keeps the old content.
    void replacementIsANewFile_data() { addNamedColumn(); }
    void replacementIsANewFile()
    {
        QFETCH(bool, named);
        testing::writeFile(path(), "alt\n");
        QCOMPARE(::link(QFile::encodeName(path()).constData(),
                        QFile::encodeName(path(QStringLiteral("anderer-name"))).constData()),
                 0);
        const ino_t before = statusOf(path()).st_ino;
        FileReplacement file(path(), options(named));
        QCOMPARE(file.open(), 0);
        QCOMPARE(file.way(), FileReplacement::Way::Replace);
        QCOMPARE(file.commit(QByteArrayView("neu\n")), 0);
        QVERIFY(statusOf(path()).st_ino != before);
        QCOMPARE(testing::readFile(path()), QByteArray("neu\n"));
        QCOMPARE(testing::readFile(path(QStringLiteral("anderer-name"))), QByteArray("alt\n"));
        QCOMPARE(entries(m_dir->path()),
                 (QStringList{QStringLiteral("anderer-name"), QStringLiteral("datei.txt")}));
    }

    // Every name the folder takes can be replaced, also without unnamed files: the temporary
    // name is cut to fit.
    void longestNameIsReplaced_data() { addNamedColumn(); }
    void longestNameIsReplaced()
    {
        QFETCH(bool, named);
        const QString name = QString(127, u'ä') + u'x'; // 255 bytes
        testing::writeFile(path(name), "alt\n");
        FileReplacement file(path(name), options(named));
        QCOMPARE(file.open(), 0);
        QCOMPARE(file.commit(QByteArrayView("neu\n")), 0);
        QCOMPARE(testing::readFile(path(name)), QByteArray("neu\n"));
        QCOMPARE(entries(m_dir->path()), QStringList{name});
    }

    // Refused when it opens, before any work, each with its reason.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("a missing folder") << "fehlt/datei.txt" << ENOENT;
        QTest::newRow("a folder's name") << "ordner/" << EISDIR;
        QTest::newRow("a folder in the file's place") << "ordner" << EISDIR;
        QTest::newRow("a file without any write permission, also for root")
            << "nur-lesen.txt" << EACCES;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("ordner")));
        testing::writeFile(path(QStringLiteral("nur-lesen.txt")), "alt\n");
        testing::openToEveryone(path(QStringLiteral("nur-lesen.txt")), 0444);
        const QStringList before = entries(m_dir->path());
        FileReplacement file(path(name), options(false));
        QCOMPARE(file.open(), error);
        QCOMPARE(file.way(), FileReplacement::Way::None);
        QCOMPARE(file.write("x", 1), EBADF);
        QCOMPARE(entries(m_dir->path()), before);
        QCOMPARE(testing::readFile(path(QStringLiteral("nur-lesen.txt"))), QByteArray("alt\n"));
    }

    // Where the folder takes no new file, the file is written in place, also with a content far
    // larger than what waits in memory; the room is taken before a byte is written, so a limit on
    // the file's size leaves the old content whole.
    void writtenInPlaceWhereTheFolderTakesNoFile_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<long>("limit"); // 0: none
        QTest::newRow("a short content") << qsizetype(10) << 0L;
        QTest::newRow("3 MB, most of it waiting in a file") << qsizetype(3 << 20) << 0L;
        QTest::newRow("900 KB beyond a size limit of 500 KB") << qsizetype(900000) << 500000L;
    }
    void writtenInPlaceWhereTheFolderTakesNoFile()
    {
        QFETCH(qsizetype, size);
        QFETCH(long, limit);
        const QString folder = path(QStringLiteral("fest"));
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/datei.txt");
        const QByteArray old = bigContent(100000);
        testing::writeFile(file, old);
        const QByteArray name = QFile::encodeName(file);
        QCOMPARE(::chown(name.constData(), testing::ActingAsNobody::Nobody,
                         testing::ActingAsNobody::Nobody),
                 0);
        testing::openToEveryone(folder, 0555);
        const ino_t before = statusOf(file).st_ino;
        const QByteArray content = bigContent(size);

        std::optional<testing::FileSizeLimit> sizeLimit;
        if (limit > 0)
            sizeLimit.emplace(limit);
        const int result = testing::runUnprivileged([&] {
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
                return 100; // the folder takes files after all: the test would prove nothing
            FileReplacement replacement(file, options(false));
            if (const int error = replacement.open())
                return 200 + error;
            if (replacement.way() != FileReplacement::Way::InPlace)
                return 101;
            for (qsizetype done = 0; done < content.size(); done += 65536) {
                const auto piece = std::min<qsizetype>(65536, content.size() - done);
                if (const int error =
                        replacement.write(content.constData() + done, std::size_t(piece)))
                    return 300 + error;
            }
            return replacement.commit();
        });
        sizeLimit.reset();

        QCOMPARE(result, limit > 0 ? EFBIG : 0);
        QCOMPARE(statusOf(file).st_ino, before);
        QCOMPARE(testing::readFile(file), limit > 0 ? old : content);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("datei.txt")});
    }

    // Where the caller would rather not write in place, the replacement is refused at once.
    void refusedWhereItWouldBeWrittenInPlace()
    {
        const QString folder = path(QStringLiteral("fest"));
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/datei.txt");
        testing::writeFile(file, "alt\n");
        QCOMPARE(::chown(QFile::encodeName(file).constData(), testing::ActingAsNobody::Nobody,
                         testing::ActingAsNobody::Nobody),
                 0);
        testing::openToEveryone(folder, 0555);
        const int result = testing::runUnprivileged([&] {
            FileReplacement replacement(file, options(false, false));
            return replacement.open();
        });
        QCOMPARE(result, EACCES);
        QCOMPARE(testing::readFile(file), QByteArray("alt\n"));
    }

    // Links are followed to the file at their end, which is replaced; the links stay.
    void linksStay()
    {
        testing::writeFile(path(QStringLiteral("ziel.txt")), "alt\n");
        QVERIFY(QFile::link(QStringLiteral("ziel.txt"), path(QStringLiteral("link1"))));
        QVERIFY(QFile::link(QStringLiteral("link1"), path(QStringLiteral("link2"))));
        QVERIFY(QFile::link(QStringLiteral("neu.txt"), path(QStringLiteral("ins-leere"))));
        for (const char* link : {"link2", "ins-leere"}) {
            FileReplacement file(path(QLatin1String(link)), options(false));
            QCOMPARE(file.open(), 0);
            QCOMPARE(file.commit(QByteArrayView("neu\n")), 0);
            QVERIFY(S_ISLNK(statusOf(path(QLatin1String(link))).st_mode));
        }
        QCOMPARE(testing::readFile(path(QStringLiteral("ziel.txt"))), QByteArray("neu\n"));
        QCOMPARE(testing::readFile(path(QStringLiteral("neu.txt"))), QByteArray("neu\n"));
        QVERIFY(S_ISLNK(statusOf(path(QStringLiteral("link1"))).st_mode));
    }

    // The naming pattern of a new file's temporary name, and what a later start removes: only
    // regular files of exactly that pattern for the named files.
    void leftoversOfThePatternAreRemoved()
    {
        const QStringList leftovers{QStringLiteral(".Einst.Dat.chiffrolan-a1B2c3"),
                                    QStringLiteral(".Styledat.txt.chiffrolan-ZZZZZZ")};
        const QStringList kept{
            QStringLiteral("Einst.Dat"),
            QStringLiteral("Einst.Dat.backup"),                // a user's own copy
            QStringLiteral(".Einst.Dat.chiffrolan-abc"),       // too short
            QStringLiteral(".Einst.Dat.chiffrolan-abcdefg"),   // too long
            QStringLiteral(".Einst.Dat.chiffrolan-ab.def"),    // not the random characters
            QStringLiteral(".Alphabet.txt.chiffrolan-abcdef"), // not a file the saves replace
            QStringLiteral(".Einst.Dat.chiffrolan-ordner"),    // a folder
            QStringLiteral(".Styledat.txt.chiffrolan-linkxx"), // a link, whose target stays
        };
        for (const QString& name : leftovers + kept.mid(0, 6))
            testing::writeFile(path(name), "x");
        QVERIFY(QDir(m_dir->path()).mkdir(kept[6]));
        QVERIFY(QFile::link(QStringLiteral("Einst.Dat"), path(kept[7])));

        storage::removeLeftovers(m_dir->path(),
                                 {QStringLiteral("Einst.Dat"), QStringLiteral("Styledat.txt")});
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(entries(m_dir->path()), expected);
        QCOMPARE(testing::readFile(path(QStringLiteral("Einst.Dat"))), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_file_replacement.moc"
