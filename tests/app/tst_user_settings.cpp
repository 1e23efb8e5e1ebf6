// Where the style and the settings record live for a user who may or may not write the program
// folder, met through the windows: chosen at each start, kept across starts, and a settings
// folder that cannot be made or written fails as the program folder would.
#include "app/ProgramFixture.h"

#include "desktop/StyleManager.h"
#include "storage/SettingsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using desktop::messages::Kind;

namespace {

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

int modeOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

const QByteArray ValidAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");

// The program as the user "nobody" starts it: a program folder with the given mode, a home folder
// of the user's own, the settings folder chosen at every start as the program chooses it.
struct Program : ProgramFixture
{
    QTemporaryDir homeDir;
    QString home() const { return homeDir.path() + u'/'; }
    QString userFolder() const { return home() + QStringLiteral(".config/chiffrolan/"); }

    explicit Program(int programFolderMode)
    {
        testing::openToEveryone(f.folder(), programFolderMode);
        testing::openToEveryone(homeDir.path(), 0777);
    }
    void start()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), homeDir.path());
        settingsFolder = storage::chooseSettingsFolder(lpf, environment);
        ProgramFixture::start();
        f.messages().clear(); // the note about the missing help file
    }
    void chooseStyle(const QString& name)
    {
        f.click(f.w().SpeedButton1);
        choose(name);
    }
    QString styleLine() { return f.w().Panel3->text(); }
};

} // namespace

class TestUserSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { desktop::setStyle(QStringLiteral("Windows")); }

    // A program folder the user may write keeps its files, and nothing is made in the home folder.
    void writableProgramFolderKeepsTheFiles()
    {
        Program p(0777);
        testing::ActingAsNobody nobody;
        QVERIFY(nobody.ok());
        p.start();
        QCOMPARE(settingsFolder, p.f.folder());
        p.chooseStyle(QStringLiteral("Carbon"));
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        QCOMPARE(p.f.messages().messages().size(), 0);
        QCOMPARE(testing::readFile(p.path("Styledat.txt")), QByteArray("Carbon"));
        QCOMPARE(QFileInfo(p.path("Einst.Dat")).size(), qint64(storage::RecordSize));
        QCOMPARE(everythingIn(p.home()), QStringList{});

        p.start();
        QCOMPARE(p.styleLine(), QStringLiteral("Aktueller Style : Carbon"));
    }

    // A read-only program folder: the style and the record go to ~/.config/chiffrolan/, made on
    // the first save with mode 0700, and the next start finds them there.
    void readOnlyProgramFolderKeepsTheFilesInTheUsersFolder()
    {
        Program p(0555);
        testing::ActingAsNobody nobody;
        QVERIFY(nobody.ok());
        QVERIFY(::euidaccess(QFile::encodeName(p.f.folder()).constData(), W_OK) != 0);
        p.start();
        QCOMPARE(settingsFolder, p.userFolder());
        QCOMPARE(everythingIn(p.home()), QStringList{}); // nothing is made at start

        p.chooseStyle(QStringLiteral("Carbon"));
        QCOMPARE(p.f.messages().messages().size(), 0);
        QCOMPARE(testing::readFile(p.userFolder() + QStringLiteral("Styledat.txt")),
                 QByteArray("Carbon"));
        QCOMPARE(modeOf(p.home() + QStringLiteral(".config")), 0700);
        QCOMPARE(modeOf(p.userFolder()), 0700);
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        QCOMPARE(p.f.messages().messages().size(), 0);
        const QByteArray record = testing::readFile(p.userFolder() + QStringLiteral("Einst.Dat"));
        QCOMPARE(record.size(), qsizetype(storage::RecordSize));
        QCOMPARE(record.mid(1252, 4), QByteArray("\x0A\0\0\0", 4)); // the password length
        QCOMPARE(everythingIn(p.f.folder()), QStringList{});

        datei = storage::zeroRecord();
        p.start();
        QCOMPARE(p.styleLine(), QStringLiteral("Aktueller Style : Carbon"));
        QCOMPARE(desktop::activeStyleName(), QStringLiteral("Carbon"));
        QCOMPARE(datei.anz, 10); // the record was read from the user's folder
        QCOMPARE(p.f.messages().messages().size(), 0);
    }

    // Alphabet.txt: the settings folder first, then the program folder. A file that cannot serve
    // is named in the message, which shows which one the run took.
    void alphabetFileIsLookedForInBothFolders_data()
    {
        QTest::addColumn<int>("programFolderMode");
        QTest::addColumn<QByteArray>("inUserFolder"); // empty: no file
        QTest::addColumn<QByteArray>("inProgramFolder");
        QTest::addColumn<QString>("refused"); // the folder named in the message; empty: none
        QTest::newRow("read-only: the user's file before the program's")
            << 0555 << QByteArray("kurz") << ValidAlphabet << "user";
        QTest::newRow("read-only: the program's file where the user has none")
            << 0555 << QByteArray() << QByteArray("kurz") << "program";
        QTest::newRow("read-only: the user's valid file serves")
            << 0555 << ValidAlphabet << QByteArray("kurz") << "";
        QTest::newRow("writable: the user's folder is not looked at")
            << 0777 << QByteArray("kurz") << ValidAlphabet << "";
    }
    void alphabetFileIsLookedForInBothFolders()
    {
        QFETCH(int, programFolderMode);
        QFETCH(QByteArray, inUserFolder);
        QFETCH(QByteArray, inProgramFolder);
        QFETCH(QString, refused);
        Program p(0777);
        if (!inProgramFolder.isEmpty())
            testing::writeFile(p.path("Alphabet.txt"), inProgramFolder);
        testing::openToEveryone(p.f.folder(), programFolderMode);
        QVERIFY(QDir().mkpath(p.userFolder()));
        if (!inUserFolder.isEmpty())
            testing::writeFile(p.userFolder() + QStringLiteral("Alphabet.txt"), inUserFolder);
        testing::ActingAsNobody nobody;
        QVERIFY(nobody.ok());
        p.start();
        p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));

        const QStringList shown = p.texts(Kind::Plain);
        if (refused.isEmpty()) {
            QCOMPARE(shown, QStringList{});
            QCOMPARE(p.f.w().width(), TForm1::WideWidth);
            return;
        }
        const QString path = (refused == QStringLiteral("user") ? p.userFolder() : p.f.folder()) +
                             QStringLiteral("Alphabet.txt");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(
                     QStringLiteral("Die Alphabet-Datei kann nicht verwendet werden:\n") + path),
                 qPrintable(shown[0]));
    }

    // Where the user's folder cannot be made or written, the saves fail as they would in the
    // program folder: the record silently, the style silently when there was no file and with
    // the file-error box when there was one. The program goes on; nothing there is changed.
    void settingsFolderFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("a file named chiffrolan in the folder's place") << "file"
                                                                       << "";
        QTest::newRow("~/.config cannot be written") << "config read-only"
                                                     << "";
        QTest::newRow("disk full, no style file yet") << "full"
                                                      << "";
        QTest::newRow("disk full, a style file to replace")
            << "full, style file"
            << "E/A-Fehler 112.\nDatei „%1“: Die Datei wird zu groß.";
    }
    void settingsFolderFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        Program p(0555);
        const QString config = p.home() + QStringLiteral(".config/");
        if (fault == QStringLiteral("file")) {
            QVERIFY(QDir().mkpath(config));
            testing::writeFile(config + QStringLiteral("chiffrolan"), "mine");
        } else if (fault == QStringLiteral("config read-only")) {
            QVERIFY(QDir().mkpath(config));
            testing::openToEveryone(config, 0555);
        } else if (fault == QStringLiteral("full, style file")) {
            QVERIFY(QDir().mkpath(p.userFolder()));
            testing::writeFile(p.userFolder() + QStringLiteral("Styledat.txt"), "Luna");
            testing::openToEveryone(config, 0777);
            testing::openToEveryone(p.userFolder(), 0777);
            testing::openToEveryone(p.userFolder() + QStringLiteral("Styledat.txt"), 0666);
        }
        const QStringList before = everythingIn(config);

        testing::ActingAsNobody nobody;
        QVERIFY(nobody.ok());
        p.start();
        const QString styleBefore = fault == QStringLiteral("full, style file")
                                        ? QStringLiteral("Luna")
                                        : QStringLiteral("Lavender Classico");
        QCOMPARE(p.styleLine(), QStringLiteral("Aktueller Style : ") + styleBefore);
        {
            std::optional<testing::FileSizeLimit> full;
            if (fault.startsWith(QStringLiteral("full")))
                full.emplace(3);
            p.chooseStyle(QStringLiteral("Carbon"));
            p.f.encrypt(QStringLiteral("Text"), QStringLiteral("pw"));
        }
        // Applied where no style file can be made; a style file that exists and could not be
        // rewritten keeps its style, which is then in force again.
        QCOMPARE(desktop::activeStyleName(),
                 error.isEmpty() ? QStringLiteral("Carbon") : styleBefore);
        QCOMPARE(p.texts(Kind::Error),
                 error.isEmpty()
                     ? QStringList{}
                     : QStringList{error.arg(p.userFolder() + QStringLiteral("Styledat.txt"))});
        QCOMPARE(p.texts(Kind::Plain), QStringList{});
        QCOMPARE(p.f.w().width(), TForm1::WideWidth); // the run went through
        QCOMPARE(p.styleLine(), QStringLiteral("Aktueller Style : ") +
                                    (error.isEmpty() ? QStringLiteral("Carbon") : styleBefore));

        if (fault == QStringLiteral("file")) {
            QCOMPARE(testing::readFile(config + QStringLiteral("chiffrolan")), QByteArray("mine"));
        } else if (fault == QStringLiteral("config read-only")) {
            QCOMPARE(everythingIn(config), before);
        } else {
            // The folder may be made; no file in it is cut short, none is left empty.
            QCOMPARE(everythingIn(p.userFolder()),
                     fault == QStringLiteral("full") ? QStringList{}
                                                     : QStringList{QStringLiteral("Styledat.txt")});
            if (fault != QStringLiteral("full"))
                QCOMPARE(testing::readFile(p.userFolder() + QStringLiteral("Styledat.txt")),
                         QByteArray("Luna"));
        }
        QCOMPARE(everythingIn(p.f.folder()), QStringList{});

        p.start(); // the next start comes up as the last one did
        QCOMPARE(p.styleLine(), QStringLiteral("Aktueller Style : ") + styleBefore);
    }
};

QTEST_MAIN(TestUserSettings)
#include "tst_user_settings.moc"
