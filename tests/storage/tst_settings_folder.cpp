/*
 * Checks how the program picks and makes the folder for its settings: the user folder the
 * environment points to, whether the program's own folder takes files as found by really creating
 * one, and how missing folders are made for a save. Each test gets a fresh temporary folder from
 * init, set to mode 0755 through the test helper, so that the user "nobody" can reach it when a
 * test calls runUnprivileged. Tests comparing root with another user skip unless run as root, and
 * the read-only mount test skips without the right to mount.
 */
#include "storage/SettingsFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts from an empty environment, so none of the test process's own variables leak in; that is
// why an empty list means "no HOME". Splits at the first '=', so "XDG_CONFIG_HOME=" gives the name
// with an empty value.
QProcessEnvironment environmentOf(const QStringList& assignments)
{
    QProcessEnvironment environment;
    for (const QString& assignment : assignments) {
        const qsizetype at = assignment.indexOf(u'=');
        environment.insert(assignment.left(at), assignment.mid(at + 1));
    }
    return environment;
}

QString homeOfThisUser()
{
    // The effective user's home from the user database, or an empty string if there is no entry;
    // the fallback rows compare against this path.
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

// Uses stat, so a link reports its target's mode; a missing path gives -1, which no expected mode
// equals.
int modeOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QStringList everythingIn(const QString& folder)
{
    // Hidden entries count too, so a dot-named leftover of a probe would show up here.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A read-only mount of an empty file system for as long as it lives; root can write nothing there
// either. Needs the right to mount (root outside a restricted container).
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString& at) : m_at(QFile::encodeName(at))
    {
        // Failure is recorded rather than reported, so the test can skip where mounting is not
        // allowed.
        m_mounted =
            ::mount("chiffrolan-test", m_at.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~ReadOnlyMount()
    {
        // A lazy detach unmounts even while busy, so QTemporaryDir can afterwards remove the now
        // plain folder.
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_at;
    bool m_mounted = false;
};

} // namespace

class TestSettingsFolder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The trailing slash matters: the results are compared as strings, e.g.
    // "/h/.config/chiffrolan/".
    QString folder(const QString& name) const { return m_dir->filePath(name) + u'/'; }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        testing::openToEveryone(m_dir->path(), 0755);
    }

    void userFolderFollowsTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        // Read here because the last two rows expect the home the user database gives, not one
        // from the environment.
        const QString fromUserDatabase = homeOfThisUser() + QStringLiteral("/.config/chiffrolan/");
        QTest::newRow("XDG_CONFIG_HOME")
            << QStringList{QStringLiteral("XDG_CONFIG_HOME=/x/conf"), QStringLiteral("HOME=/h")}
            << "/x/conf/chiffrolan/";
        QTest::newRow("XDG_CONFIG_HOME with trailing slashes")
            << QStringList{QStringLiteral("XDG_CONFIG_HOME=/x/conf//"), QStringLiteral("HOME=/h")}
            << "/x/conf/chiffrolan/";
        // The root's own slash is not doubled: "/" gives "/chiffrolan/".
        QTest::newRow("XDG_CONFIG_HOME is the root")
            << QStringList{QStringLiteral("XDG_CONFIG_HOME=/"), QStringLiteral("HOME=/h")}
            << "/chiffrolan/";
        QTest::newRow("no XDG_CONFIG_HOME")
            << QStringList{QStringLiteral("HOME=/h")} << "/h/.config/chiffrolan/";
        // An empty value counts as unset, and HOME's trailing slash still gives a single slash:
        // "/h/" becomes "/h/.config/chiffrolan/".
        QTest::newRow("empty XDG_CONFIG_HOME")
            << QStringList{QStringLiteral("XDG_CONFIG_HOME="), QStringLiteral("HOME=/h/")}
            << "/h/.config/chiffrolan/";
        QTest::newRow("relative XDG_CONFIG_HOME is ignored")
            << QStringList{QStringLiteral("XDG_CONFIG_HOME=conf"), QStringLiteral("HOME=/h")}
            << "/h/.config/chiffrolan/";
        QTest::newRow("no HOME: the user database") << QStringList{} << fromUserDatabase;
        QTest::newRow("relative HOME: the user database")
            << QStringList{QStringLiteral("HOME=h")} << fromUserDatabase;
    }
    void userFolderFollowsTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        QVERIFY(!homeOfThisUser().isEmpty());
        QCOMPARE(storage::userSettingsFolder(environmentOf(environment)), expected);
    }

    // The probe leaves nothing behind, and never touches what is there.
    void writableFolderIsFoundByWriting()
    {
        const QString programFolder = folder(QStringLiteral("programm"));
        QVERIFY(QDir().mkdir(programFolder));
        testing::writeFile(programFolder + QStringLiteral("Einst.Dat"), "record");
        const QString configHome = folder(QStringLiteral("konfig"));

        // The probe succeeds here and the program folder is chosen over the XDG folder; afterwards
        // only the existing record is left, with its content.
        QVERIFY(storage::canCreateFilesIn(programFolder));
        QCOMPARE(
            storage::chooseSettingsFolder(
                programFolder, environmentOf({QStringLiteral("XDG_CONFIG_HOME=") + configHome})),
            programFolder);
        QCOMPARE(everythingIn(programFolder), QStringList{QStringLiteral("Einst.Dat")});
        QCOMPARE(testing::readFile(programFolder + QStringLiteral("Einst.Dat")),
                 QByteArray("record"));
        // Since the program folder was chosen, the user folder is not even made.
        QVERIFY(!QFileInfo::exists(configHome)); // nothing is made at start
    }

    // The same folder without write bits: root may write there all the same, so its files stay in
    // it; another user may not, so that user's files go to the user's own folder.
    void permissionBitsCountOnlyAsTheyAct()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to compare root with another user");
        const QString programFolder = folder(QStringLiteral("programm"));
        QVERIFY(QDir().mkdir(programFolder));
        testing::openToEveryone(programFolder, 0555);
        const QString configHome = folder(QStringLiteral("konfig"));
        const QProcessEnvironment environment =
            environmentOf({QStringLiteral("XDG_CONFIG_HOME=") + configHome});

        // Root passes the probe although the folder's mode is 0555.
        QCOMPARE(storage::chooseSettingsFolder(programFolder, environment), programFolder);
        // The lambda returns an int, so the comparison is mapped to 0 for the user's folder and 1
        // otherwise.
        const int chosenByNobody = testing::runUnprivileged([&] {
            return storage::chooseSettingsFolder(programFolder, environment) ==
                           configHome + QStringLiteral("chiffrolan/")
                       ? 0
                       : 1;
        });
        QCOMPARE(chosenByNobody, 0);
        // Neither run's probe left anything in the folder, and neither made the user's folder.
        QCOMPARE(everythingIn(programFolder), QStringList{});
        QVERIFY(!QFileInfo::exists(configHome));
    }

    // An installed program under /usr keeps its settings in the user's folder, also when root,
    // who may write there, runs it. (The folder is never written: not even a probe is made.)
    void programFolderUnderUsrIsNeverChosen()
    {
        // Guards that the folder exists, so that choosing the user folder cannot come from a
        // missing path.
        QVERIFY(QFileInfo(QStringLiteral("/usr/lib/")).isDir());
        QCOMPARE(storage::chooseSettingsFolder(QStringLiteral("/usr/lib/"),
                                               environmentOf({QStringLiteral("HOME=/h")})),
                 QStringLiteral("/h/.config/chiffrolan/"));
    }

    void readOnlyMountRefusesEveryone()
    {
        const QString programFolder = folder(QStringLiteral("programm"));
        QVERIFY(QDir().mkdir(programFolder));
        ReadOnlyMount mount(programFolder);
        if (!mount.mounted())
            QSKIP("no right to mount a file system here");
        // A read-only mount refuses root as well, so the choice falls back to HOME.
        QVERIFY(!storage::canCreateFilesIn(programFolder));
        QCOMPARE(storage::chooseSettingsFolder(programFolder,
                                               environmentOf({QStringLiteral("HOME=/h")})),
                 QStringLiteral("/h/.config/chiffrolan/"));
    }

    void missingFolderCannotTakeFiles()
    {
        // A missing folder is reported as unable to take files; the probe does not make it.
        QVERIFY(!storage::canCreateFilesIn(folder(QStringLiteral("fehlt"))));
    }

    // Made for a save: every missing folder with mode 0700, whatever the umask lets through.
    void savesMakeTheFolderWithItsParents()
    {
        const QString configHome = folder(QStringLiteral("home/.config"));
        const QString settings = configHome + QStringLiteral("chiffrolan/");
        // With a umask of 0, any 0700 below comes from makeSettingsFolder itself. The umask is
        // restored before QVERIFY, since a failing QVERIFY returns at once and would leave 0 for
        // the tests after it.
        const mode_t oldMask = ::umask(0);
        const bool made = storage::makeSettingsFolder(settings);
        ::umask(oldMask);
        QVERIFY(made);
        QVERIFY(QFileInfo(settings).isDir());
        // "home" was missing as well, so each of the three levels made gets 0700.
        for (const QString& path : {folder(QStringLiteral("home")), configHome, settings})
            QCOMPARE(modeOf(path), 0700);
        QCOMPARE(everythingIn(settings), QStringList{});
    }

    void existingFolderIsLeftAsItIs()
    {
        const QString settings = folder(QStringLiteral("chiffrolan"));
        QVERIFY(QDir().mkdir(settings));
        // A mode other than 0700, so that a reset of the existing folder's mode would show at the
        // comparison below.
        testing::openToEveryone(settings, 0751);
        testing::writeFile(settings + QStringLiteral("Styledat.txt"), "Carbon");
        QVERIFY(storage::makeSettingsFolder(settings));
        QCOMPARE(modeOf(settings), 0751);
        QCOMPARE(testing::readFile(settings + QStringLiteral("Styledat.txt")),
                 QByteArray("Carbon"));
    }

    // A file where a folder should be stays a file, with its content.
    void fileInTheWayIsKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("in the folder's place") << "konfig/chiffrolan";
        QTest::newRow("in a parent's place") << "konfig";
    }
    void fileInTheWayIsKept()
    {
        QFETCH(QString, file);
        // For "konfig" the parent is the temporary folder itself, which already exists, and mkpath
        // still returns true.
        QVERIFY(QDir(m_dir->path()).mkpath(QFileInfo(m_dir->filePath(file)).path()));
        testing::writeFile(m_dir->filePath(file), "mine");
        // In both rows the folder cannot be made, and the file that is in the way is left
        // untouched.
        QVERIFY(!storage::makeSettingsFolder(folder(QStringLiteral("konfig/chiffrolan"))));
        QCOMPARE(testing::readFile(m_dir->filePath(file)), QByteArray("mine"));
        QVERIFY(QFileInfo(m_dir->filePath(file)).isFile());
    }

    void unwritableParentIsReported()
    {
        const QString configHome = folder(QStringLiteral("konfig"));
        QVERIFY(QDir().mkdir(configHome));
        testing::openToEveryone(configHome, 0555);
        const int result = testing::runUnprivileged([&] {
            // Run as "nobody", for whom the 0555 parent takes nothing; 1 would mean the folder was
            // made after all.
            return storage::makeSettingsFolder(configHome + QStringLiteral("chiffrolan/")) ? 1 : 0;
        });
        QCOMPARE(result, 0);
        // The failed attempt leaves nothing behind in the parent.
        QCOMPARE(everythingIn(configHome), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSettingsFolder)
#include "tst_settings_folder.moc"
