// Faults of every file beside the program, met through the windows as the user meets them: the
// program goes on, says what it must, and no existing file loses a byte it should keep.
#include "app/ProgramFixture.h"

#include "desktop/Help.h"
#include "desktop/StyleManager.h"
#include "ui/settings_window/TForm2.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <unistd.h>

using desktop::messages::Kind;

namespace {

// The program as it starts, the start-up's note about the missing help file set aside.
struct Program : ProgramFixture
{
    void start()
    {
        ProgramFixture::start();
        f.messages().clear();
    }
    void chooseStyle(const QString& name)
    {
        settings->addStyleNames(desktop::styleNames());
        settings->show();
        const auto items = settings->ListBox1->findItems(name, Qt::MatchExactly);
        if (!items.isEmpty())
            settings->ListBox1->setCurrentItem(items.front());
    }
    // An encryption and a decryption of a short text: both runs must get through whatever the
    // files beside the program are like.
    bool runsGetThrough()
    {
        f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        const QString encoded = f.w().Memo2->toPlainText();
        if (encoded.isEmpty() || f.w().width() != TForm1::WideWidth)
            return false;
        f.decrypt(encoded, QStringLiteral("pw"));
        return f.w().Memo1->toPlainText() == QStringLiteral("Text");
    }
};

enum class Fault {
    None,
    Missing,
    Empty,
    Short,
    Long,
    Directory,
    DanglingLink,
};

// Puts the fault in the file's place; `content` is what an intact file holds.
void makeFault(const QString& path, Fault fault, const QByteArray& content)
{
    switch (fault) {
    case Fault::Missing:
        break;
    case Fault::None:
        testing::writeFile(path, content);
        break;
    case Fault::Empty:
        testing::writeFile(path, {});
        break;
    case Fault::Short:
        testing::writeFile(path, content.left(content.size() / 2));
        break;
    case Fault::Long:
        testing::writeFile(path, content + content + QByteArray(100, 'x'));
        break;
    case Fault::Directory:
        QDir().mkdir(path);
        break;
    case Fault::DanglingLink:
        QFile::link(QFileInfo(path).path() + QStringLiteral("/nowhere"), path);
        break;
    }
}

// Whether the process, as it acts now, may use the path so.
bool allowed(const QString& path, int mode)
{
    return ::euidaccess(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray patternRecord()
{
    QByteArray bytes(storage::RecordSize, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 11 + 7) % 249);
    return bytes;
}

// What a save leaves of a record loaded from `before`: the password, the alphabet and the
// password length are the run's; every other byte of the first record is kept.
QByteArray savedFrom(const QByteArray& before, const QByteArray& saved)
{
    QByteArray expected = before.left(storage::RecordSize);
    expected.append(QByteArray(storage::RecordSize - expected.size(), '\0'));
    for (const auto& [offset, size] : {std::pair{205, 11}, {483, 256}, {1252, 4}})
        expected.replace(offset, size, saved.mid(offset, size));
    return expected;
}

QByteArray builtHelpFile()
{
    return testing::readFile(QStringLiteral(CHIFFROLAN_HELP_FILE));
}

// A help file whose compression data gives a window size of zero: nothing compressed in it can
// be unpacked, its pages among them.
QByteArray helpFileWithZeroWindow()
{
    QByteArray bytes = builtHelpFile();
    const qsizetype at = bytes.indexOf("LZXC");
    if (at >= 0)
        bytes.replace(at + 12, 4, QByteArray(4, '\0'));
    return bytes;
}

} // namespace

class TestFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The help window's header cannot stand beside the globals (both name chmFile).
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("desktop::HelpWindow"))
                delete window;
        QVERIFY(!desktop::helpWindow());
        desktop::setStyle(QStringLiteral("Windows"));
    }

    // Einst.Dat --------------------------------------------------------------------------------

    void settingsRecordFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("savedAfter"); // a whole record on disk after the runs
        QTest::newRow("intact") << Fault::None << true;
        QTest::newRow("missing") << Fault::Missing << true;
        QTest::newRow("empty") << Fault::Empty << true;
        QTest::newRow("too short") << Fault::Short << true;
        QTest::newRow("too long") << Fault::Long << true;
        QTest::newRow("a directory in its place") << Fault::Directory << false;
        // The record is made where the link points, as the style file is, and the link stays.
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << true;
    }
    void settingsRecordFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, savedAfter);
        Program p;
        const QString path = p.path("Einst.Dat");
        makeFault(path, fault, patternRecord());
        const QByteArray before = testing::readFile(path);
        p.start();
        QVERIFY(p.runsGetThrough());
        QCOMPARE(p.f.messages().messages().size(), 0);

        if (savedAfter) {
            QCOMPARE(QFileInfo(path).isSymLink(), fault == Fault::DanglingLink);
            const QByteArray saved = testing::readFile(path);
            QCOMPARE(saved.size(), qsizetype(storage::RecordSize));
            QCOMPARE(saved, savedFrom(before, saved));
            QCOMPARE(saved.mid(205, 11), QByteArray(11, '\0'));
        } else {
            QVERIFY(QFileInfo(path).isDir());
        }
    }

    void settingsRecordWriteFailsPartWay()
    {
        Program p;
        const QString path = p.path("Einst.Dat");
        testing::writeFile(path, patternRecord());
        p.start();
        {
            testing::FileSizeLimit limit(1000);
            QVERIFY(p.runsGetThrough());
        }
        QCOMPARE(p.f.messages().messages().size(), 0);
        QCOMPARE(testing::readFile(path), patternRecord());
        QCOMPARE(QDir(p.f.folder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Einst.Dat")});
    }

    // Refused by the permission bits: the runs go on without a message, and the file (or the
    // folder without one) stays as it was.
    void settingsRecordRefusedByPermissions_data()
    {
        QTest::addColumn<int>("fileMode"); // -1: no file
        QTest::addColumn<int>("folderMode");
        QTest::newRow("not readable") << 0200 << 0777;
        QTest::newRow("not writable") << 0444 << 0777;
        QTest::newRow("folder that cannot be written") << -1 << 0755;
    }
    void settingsRecordRefusedByPermissions()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        Program p;
        const QString path = p.path("Einst.Dat");
        if (fileMode >= 0)
            testing::writeFile(path, patternRecord());
        testing::openToEveryone(p.f.folder(), folderMode);
        if (fileMode >= 0)
            testing::openToEveryone(path, fileMode);
        {
            testing::ActingAsNobody nobody;
            QVERIFY(nobody.ok());
            // The file (or the folder) must really be refused, or the test would prove nothing.
            if (fileMode >= 0)
                QVERIFY(!allowed(path, (fileMode & 0400) ? W_OK : R_OK));
            else
                QVERIFY(!allowed(p.f.folder(), W_OK));
            p.start();
            QVERIFY(p.runsGetThrough());
            QCOMPARE(p.f.messages().messages().size(), 0);
        }
        QCOMPARE(testing::readFile(path), fileMode >= 0 ? patternRecord() : QByteArray());
        QCOMPARE(QFileInfo::exists(path), fileMode >= 0);
    }

    // Styledat.txt -----------------------------------------------------------------------------

    // A directory or a link without target does not count as a style file: the start is the
    // start without one. A name longer than any style is reported like any unknown name.
    void styleFileFaultsAtStartUp_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("a directory in its place") << Fault::Directory << QByteArray() << "";
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << QByteArray() << "";
        QTest::newRow("too short")
            << Fault::Short << QByteArray("Carbon") << "Stil 'Car' nicht gefunden.";
        QTest::newRow("too long: one line of 1 MB")
            << Fault::None << QByteArray(1024 * 1024, 'x')
            << QStringLiteral("Stil '") + QString(64 * 1024, u'x') +
                   QStringLiteral("' nicht gefunden.");
    }
    void styleFileFaultsAtStartUp()
    {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        Program p;
        const QString path = p.path("Styledat.txt");
        makeFault(path, fault, content);
        const QByteArray before = testing::readFile(path);
        p.f.open();
        QCOMPARE(p.texts(Kind::Error), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Lavender Classico"));
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Lavender Classico"));
        QCOMPARE(testing::readFile(path), before);
        QCOMPARE(QFileInfo(path).isDir(), fault == Fault::Directory);
        QCOMPARE(QFileInfo(path).isSymLink(), fault == Fault::DanglingLink);
    }

    // A click in the style list applies the style. Where no style file can be made, nothing is
    // said; a file that exists but cannot be rewritten is reported and keeps its content.
    void styleFileFaultsOnAListClick_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("nextStart"); // the style the next start comes up in
        QTest::newRow("a directory in its place") << Fault::Directory << ""
                                                  << "Lavender Classico";
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << ""
                                                    << "Carbon";
        QTest::newRow("a write that fails part-way")
            << Fault::None << "E/A-Fehler 112.\nDatei „%1“: Die Datei wird zu groß."
            << "Luna";
    }
    void styleFileFaultsOnAListClick()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, error);
        QFETCH(QString, nextStart);
        Program p;
        const QString path = p.path("Styledat.txt");
        makeFault(path, fault, "Luna");
        p.start();
        p.f.messages().clear();
        {
            std::optional<testing::FileSizeLimit> limit;
            if (fault == Fault::None)
                limit.emplace(3);
            p.chooseStyle(QStringLiteral("Carbon"));
        }
        // A style that could not be kept gives way to the stored one.
        QCOMPARE(desktop::activeStyleName(),
                 error.isEmpty() ? QStringLiteral("Carbon") : QStringLiteral("Luna"));
        QCOMPARE(p.texts(Kind::Error),
                 error.isEmpty() ? QStringList{} : QStringList{error.arg(path)});
        QCOMPARE(p.f.w().Panel3->text(),
                 QStringLiteral("Aktueller Style : ") +
                     (error.isEmpty() ? QStringLiteral("Carbon") : QStringLiteral("Luna")));
        QCOMPARE(QFileInfo(path).isDir(), fault == Fault::Directory);
        if (fault == Fault::None)
            QCOMPARE(testing::readFile(path), QByteArray("Luna"));

        p.f.open(); // the next start
        QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : ") + nextStart);
    }

    void unreadableStyleFileAtStartUp()
    {
        Program p;
        const QString path = p.path("Styledat.txt");
        testing::writeFile(path, "Carbon");
        testing::openToEveryone(p.f.folder(), 0777);
        testing::openToEveryone(path, 0200);
        {
            testing::ActingAsNobody nobody;
            QVERIFY(nobody.ok());
            QVERIFY(!allowed(path, R_OK));
            p.f.open();
            QCOMPARE(p.texts(Kind::Error),
                     QStringList{QStringLiteral("Dateizugriff verweigert.\nDatei „%1“: Keine "
                                                "Berechtigung.")
                                     .arg(path)});
            QCOMPARE(p.f.w().Panel3->text(), QStringLiteral("Aktueller Style : Lavender Classico"));
            QCOMPARE(desktop::activeStyleName(), QStringLiteral("Lavender Classico"));
        }
        QCOMPARE(testing::readFile(path), QByteArray("Carbon"));
    }

    void styleFileRefusedOnAListClick_data()
    {
        QTest::addColumn<int>("fileMode"); // -1: no file
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("error");
        QTest::newRow("not writable")
            << 0444 << 0777 << "Dateizugriff verweigert.\nDatei „%1“: Keine Berechtigung.";
        QTest::newRow("folder that cannot be written, no file") << -1 << 0755 << "";
    }
    void styleFileRefusedOnAListClick()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, error);
        Program p;
        const QString path = p.path("Styledat.txt");
        if (fileMode >= 0)
            testing::writeFile(path, "Luna");
        testing::openToEveryone(p.f.folder(), folderMode);
        if (fileMode >= 0)
            testing::openToEveryone(path, fileMode);
        {
            testing::ActingAsNobody nobody;
            QVERIFY(nobody.ok());
            if (fileMode >= 0)
                QVERIFY(!allowed(path, W_OK));
            else
                QVERIFY(!allowed(p.f.folder(), W_OK));
            p.start();
            p.chooseStyle(QStringLiteral("Carbon"));
            QCOMPARE(desktop::activeStyleName(),
                     error.isEmpty() ? QStringLiteral("Carbon") : QStringLiteral("Luna"));
            QCOMPARE(p.texts(Kind::Error),
                     error.isEmpty() ? QStringList{} : QStringList{error.arg(path)});
            QCOMPARE(p.f.w().Panel3->text(),
                     QStringLiteral("Aktueller Style : ") +
                         (error.isEmpty() ? QStringLiteral("Carbon") : QStringLiteral("Luna")));
        }
        QCOMPARE(testing::readFile(path), fileMode >= 0 ? QByteArray("Luna") : QByteArray());
        QCOMPARE(QFileInfo::exists(path), fileMode >= 0);
    }

    // Alphabet.txt -----------------------------------------------------------------------------

    // Where no alphabet file is (nothing, a directory, a link without target), the built-in
    // alphabet serves; an empty file cannot serve and stops the run with its message.
    void alphabetFileFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << Fault::Missing << "";
        QTest::newRow("a directory in its place") << Fault::Directory << "";
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << "";
        QTest::newRow("empty") << Fault::Empty
                               << "Sie enthält 0 Zeichen, nötig sind genau 65 verschiedene.";
    }
    void alphabetFileFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        Program p;
        const QString path = p.path("Alphabet.txt");
        makeFault(path, fault, {});
        p.start();
        if (reason.isEmpty()) {
            QVERIFY(p.runsGetThrough());
            QCOMPARE(p.f.messages().messages().size(), 0);
            return;
        }
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        QCOMPARE(p.f.messages().messages().size(), 1);
        QVERIFY2(p.f.messages().messages()[0].text.contains(reason),
                 qPrintable(p.f.messages().messages()[0].text));
        QCOMPARE(p.f.w().width(), TForm1::NarrowWidth);
        QVERIFY(!QFileInfo::exists(p.path("Einst.Dat")));
    }

    void unreadableAlphabetFileStopsTheRun()
    {
        Program p;
        const QString path = p.path("Alphabet.txt");
        testing::writeFile(path, QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789+/="));
        testing::openToEveryone(p.f.folder(), 0777);
        testing::openToEveryone(path, 0200);
        testing::ActingAsNobody nobody;
        QVERIFY(nobody.ok());
        QVERIFY(!allowed(path, R_OK));
        p.start();
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        const auto& shown = p.f.messages().messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(
                     QStringLiteral("Die Alphabet-Datei kann nicht verwendet werden:\n") + path),
                 qPrintable(shown[0].text));
        QVERIFY(shown[0].text.contains(QStringLiteral("Dateizugriff verweigert")));
        QCOMPARE(p.f.w().width(), TForm1::NarrowWidth); // nothing changed
        QVERIFY(!QFileInfo::exists(p.path("Einst.Dat")));
    }

    // Chiffrolan-Hilfe.chm ---------------------------------------------------------------------

    void helpFileFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // empty: the help window opens
        const QString missing = QStringLiteral("Die Hilfe-Datei wurde nicht gefunden:\n%1");
        const QString broken =
            QStringLiteral("Die Hilfe-Datei konnte nicht geöffnet werden:\n%1\n\n"
                           "Sie ist keine vollständige CHM-Hilfedatei.");
        const QByteArray intact = builtHelpFile();
        QTest::newRow("intact") << Fault::None << intact << "";
        QTest::newRow("missing") << Fault::Missing << intact << missing;
        QTest::newRow("empty") << Fault::Empty << intact << broken;
        QTest::newRow("too short") << Fault::Short << intact << broken;
        QTest::newRow("too long: two files in one") << Fault::Long << intact << "";
        QTest::newRow("a directory in its place") << Fault::Directory << intact << missing;
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << intact << missing;
        QTest::newRow("damaged inside: no compression window")
            << Fault::None << helpFileWithZeroWindow()
            << "Die Hilfe-Datei konnte nicht gelesen werden:\n%1\n\nSie ist beschädigt.";
    }
    void helpFileFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QVERIFY(content.size() > 1000);
        Program p;
        const QString path = p.path("Chiffrolan-Hilfe.chm");
        makeFault(path, fault, content);
        const QByteArray before = testing::readFile(path);
        p.start();
        p.f.click(p.f.w().Button6);

        QCOMPARE(p.texts(Kind::Plain),
                 message.isEmpty() ? QStringList{} : QStringList{message.arg(path)});
        QCOMPARE(desktop::helpWindow() != nullptr, message.isEmpty());
        QCOMPARE(testing::readFile(path), before);
        QVERIFY(p.runsGetThrough()); // the program goes on
    }

    // Update.Exe -------------------------------------------------------------------------------

    void updaterFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral("Datei wurde nicht gefunden.");
        QTest::newRow("empty") << Fault::Empty
                               << "Ungültige ausführbare Datei. Entweder keine Windows-Anwendung "
                                  "oder Fehler in der EXE-Datei.";
        QTest::newRow("a directory in its place")
            << Fault::Directory
            << "Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff "
               "auf eine gesperrte Datei im Netz.";
        QTest::newRow("a link to a missing target") << Fault::DanglingLink << notFound;
    }
    void updaterFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        Program p;
        const QString path = p.path("Update.Exe");
        makeFault(path, fault, {});
        if (fault == Fault::Empty)
            testing::openToEveryone(path, 0755);
        p.start();
        p.settings->show();
        p.f.click(p.settings->Button9);
        QCOMPARE(p.texts(Kind::Plain), QStringList{message});
        QVERIFY(!p.f.w().isVisible()); // the program ends in any case
        QCOMPARE(QFileInfo(path).isDir(), fault == Fault::Directory);
    }
};

QTEST_MAIN(TestFileFaults)
#include "tst_file_faults.moc"
