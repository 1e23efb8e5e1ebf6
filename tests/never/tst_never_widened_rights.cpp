// What must never happen: a save that widens a file's rights or loses what the user set on it.
// One table of files (an access control list, an extended attribute, a setgid folder, another
// owner, a sticky folder, a folder the user may not write), each saved through the window's style
// file and settings record and through the command's -o, by the user or by root. Afterwards the
// file has exactly the owner, group, mode, access control list and extended attributes it had,
// and either the new content or, where the settings record cannot be replaced, its old one,
// refused before any work; nothing else is left in the folder.
#include "cli/CommandFolder.h"
#include "globals/Globals.h"
#include "never/FileCase.h"
#include "persistence/SettingsFiles.h"
#include "storage/FileError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace filecase;

namespace {

const QByteArray Text = "Hallo Welt\n";
const QString Unchanged = QStringLiteral("unverändert");

// Saves the row's file through one face, as the user or as root. 0 when it ran through.
int save(Face face, const QString& folder, bool asRoot, const clitest::CommandFolder& command)
{
    lpf = folder + u'/';
    settingsFolder = lpf;
    const auto saveInWindow = [face] {
        if (face == Face::StyleFile) {
            Style = QStringLiteral("Carbon");
            try {
                style_speichern();
            } catch (const storage::FileError& error) {
                return error.code();
            }
            return 0;
        }
        EncDecKey = Unchanged;
        dateneingabe_speichern(nullptr); // says nothing either way
        return 0;
    };
    if (face != Face::Command)
        return asRoot ? saveInWindow() : testing::runUnprivileged(saveInWindow);

    QStringList arguments{QStringLiteral("zerkrypten"),
                          command.path(QStringLiteral("klar.txt")),
                          QStringLiteral("--passwort-datei"),
                          command.path(QStringLiteral("pw")),
                          QStringLiteral("-o"),
                          folder + u'/' + fileName(face)};
    QString program = command.cli();
    if (!asRoot) {
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), command.cli()} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    const clitest::Result result = command.run(arguments, {}, program);
    if (!result.err.isEmpty())
        qWarning("%s", qPrintable(result.err));
    return result.status;
}

} // namespace

class TestNeverWidenedRights : public QObject
{
    Q_OBJECT

    clitest::CommandFolder m_command;
    QByteArray m_encrypted; // what the command makes of the text
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to give files to other users");
        QVERIFY(m_command.isValid());
        testing::writeFile(m_command.path(QStringLiteral("klar.txt")), Text);
        testing::writeFile(m_command.path(QStringLiteral("pw")), "pw\n");
        for (const char* name : {"klar.txt", "pw"})
            testing::openToEveryone(m_command.path(QLatin1String(name)), 0644);
        const clitest::Result reference =
            m_command.run({QStringLiteral("zerkrypten"), QStringLiteral("klar.txt"),
                           QStringLiteral("--passwort-datei"), QStringLiteral("pw")});
        QCOMPARE(reference.status, 0);
        m_encrypted = reference.out;
        QVERIFY(filecase::run(QStringLiteral("setfacl"), {QStringLiteral("--version")}));
    }

    void init()
    {
        resetGlobals();
        m_dir = std::make_unique<QTemporaryDir>();
        testing::openToEveryone(m_dir->path(), 0755);
    }

    void rightsStayAsTheyWere_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<bool>("asRoot");
        QTest::addColumn<bool>("replaceable"); // a new file can take the old one's place

        struct Row
        {
            const char* name;
            Layout layout;
            bool asRoot;
            bool replaceable;
        };
        // An access control list that names a user, whose mask (rw-) stands in the mode's group
        // bits while the owning group may only read: carried as mode bits alone, the list would
        // go and the owning group would get the mask's rights.
        const QString namedUser = QStringLiteral("u:daemon:rw");
        // A layout changed from the plain one: the user's own file in a folder everyone writes.
        const auto with = [](const auto& change) {
            Layout layout;
            change(layout);
            return layout;
        };
        const auto setgidFolderOfDaemon = [](Layout& l) {
            l.folderGroup = Daemon;
            l.folderMode = 02777;
        };
        const Row rows[] = {
            {"an access control list and an extended attribute, saved by the owner",
             with([&](Layout& l) {
                 l.fileAcl = namedUser;
                 l.extendedAttribute = true;
             }),
             false, true},
            {"the same in a setgid folder of another group, saved by the owner",
             with([&](Layout& l) {
                 setgidFolderOfDaemon(l);
                 l.fileGroup = Daemon;
                 l.fileAcl = QStringLiteral("u:bin:rw");
                 l.extendedAttribute = true;
             }),
             false, true},
            {"the same, saved by root: another owner than the saver", with([&](Layout& l) {
                 setgidFolderOfDaemon(l);
                 l.fileGroup = Daemon;
                 l.fileAcl = QStringLiteral("u:bin:rw");
                 l.extendedAttribute = true;
             }),
             true, true},
            {"a setgid folder and the file of a group the user is not in", with([&](Layout& l) {
                 setgidFolderOfDaemon(l);
                 l.fileGroup = Root;
                 l.fileMode = 0664;
             }),
             false, false},
            {"another user's file that the user may write", with([](Layout& l) {
                 l.fileUser = Daemon;
                 l.fileMode = 0664;
             }),
             false, false},
            {"a sticky folder and another user's file that the user may write", with([](Layout& l) {
                 l.folderMode = 01777;
                 l.fileUser = Daemon;
                 l.fileGroup = Daemon;
                 l.fileMode = 0666;
             }),
             false, false},
            {"a folder the user may not write, a file the user may", with([](Layout& l) {
                 l.folderMode = 0755;
                 l.fileMode = 0644;
             }),
             false, false},
            {"a default access control list on the folder, none on the file", with([](Layout& l) {
                 l.folderDefaultAcl = QStringLiteral("u:daemon:rwx");
                 l.fileMode = 0600;
             }),
             false, true},
            {"an access control list on another user's file, saved by root", with([&](Layout& l) {
                 l.fileUser = Daemon;
                 l.fileGroup = Bin;
                 l.fileMode = 0600;
                 l.fileAcl = namedUser;
             }),
             true, true},
        };
        for (const Row& row : rows)
            for (const Face face : {Face::StyleFile, Face::SettingsRecord, Face::Command})
                QTest::addRow("%s; %s", faceName(face), row.name)
                    << face << row.layout << row.asRoot << row.replaceable;
    }
    void rightsStayAsTheyWere()
    {
        QFETCH(Face, face);
        QFETCH(Layout, layout);
        QFETCH(bool, asRoot);
        QFETCH(bool, replaceable);
        const QString folder = m_dir->filePath(QStringLiteral("ordner"));
        const QString file = folder + u'/' + fileName(face);
        QVERIFY(layout.make(folder, file, oldContent(face)));
        const Rights before = rightsOf(file);
        // The row must be what it says, or it would prove nothing.
        QCOMPARE(before.extended.contains("system.posix_acl_access"), !layout.fileAcl.isEmpty());
        QCOMPARE(before.extended.contains("user.chiffrolan.herkunft"), layout.extendedAttribute);
        struct stat old = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &old), 0);

        QCOMPARE(save(face, folder, asRoot, m_command), 0);

        QCOMPARE(rightsOf(file), before);
        // Replaced by a new file where one can take the old one's place with all of it, written
        // in place where none can.
        struct stat now = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &now), 0);
        if (face != Face::SettingsRecord || replaceable)
            QCOMPARE(now.st_ino != old.st_ino, replaceable);
        const QByteArray after = testing::readFile(file);
        switch (face) {
        case Face::StyleFile:
            QCOMPARE(after, QByteArray("Carbon"));
            break;
        case Face::Command:
            QCOMPARE(after, m_encrypted);
            break;
        case Face::SettingsRecord:
            // A record that cannot be replaced is not written in place: the save is refused
            // when it opens, before the alphabet is taken.
            QCOMPARE(after == oldContent(face), !replaceable);
            QCOMPARE(after.size(), qsizetype(1960));
            QCOMPARE(EncDecKey == Unchanged, !replaceable);
            break;
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{fileName(face)});
    }
};

QTEST_MAIN(TestNeverWidenedRights)
#include "tst_never_widened_rights.moc"
