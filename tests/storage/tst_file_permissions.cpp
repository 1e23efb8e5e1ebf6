// Whom the program's files belong to after a save, and who may write them: a replaced file keeps
// its owner, group and mode; a read-only file stays as it is for root too; what root makes in
// another user's folder goes to that user. Root runs these tests as root and, through the test
// helpers, as the user "nobody".
#include "storage/FileError.h"
#include "storage/SettingsFolder.h"
#include "storage/SettingsRecordFile.h"
#include "storage/StyleFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = testing::ActingAsNobody::Nobody;

struct Owner
{
    uid_t user = 0;
    gid_t group = 0;
    int mode = -1;
    bool operator==(const Owner&) const = default;
};

Owner ownerOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_uid, info.st_gid, int(info.st_mode & 07777)};
}

char* describe(const Owner& owner)
{
    return qstrdup(qPrintable(QStringLiteral("%1:%2 mode %3")
                                  .arg(owner.user)
                                  .arg(owner.group)
                                  .arg(owner.mode, 4, 8, QLatin1Char('0'))));
}

void setOwner(const QString& path, const Owner& owner)
{
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(::lchown(name.constData(), owner.user, owner.group) == 0);
    QVERIFY(::chmod(name.constData(), mode_t(owner.mode)) == 0);
}

// The two files the program saves, each through its own operation. 0 when the save went ahead,
// otherwise the code of its refusal.
enum class Kind { StyleFile, SettingsRecord };

QByteArray savedBytes(Kind kind)
{
    return kind == Kind::StyleFile ? QByteArray("Carbon")
                                   : QByteArray(int(storage::RecordSize), '\0');
}

int save(Kind kind, const QString& path)
{
    if (kind == Kind::StyleFile) {
        try {
            storage::writeStyleFile(path, QStringLiteral("Carbon"));
            return 0;
        } catch (const storage::FileError& error) {
            return error.code();
        }
    }
    storage::RecordSaver saver(path);
    return saver.open() && saver.write(storage::zeroRecord()) ? 0 : 5;
}

QString fileName(Kind kind)
{
    return kind == Kind::StyleFile ? QStringLiteral("Styledat.txt") : QStringLiteral("Einst.Dat");
}

void addKindColumn()
{
    QTest::addColumn<Kind>("kind");
}

} // namespace

namespace QTest {
template <> char* toString(const Owner& owner)
{
    return describe(owner);
}
} // namespace QTest

class TestFilePermissions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }

    static void needRoot()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to hand files to another user");
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        testing::openToEveryone(m_dir->path(), 0777);
    }

    // Root saves a user's file, as a run through sudo in the user's program folder does: the file
    // stays the user's, with its mode, and only its content changes.
    void rootKeepsTheOwnerGroupAndMode_data()
    {
        addKindColumn();
        QTest::addColumn<int>("mode");
        for (const auto& [kind, name] : {std::pair{Kind::StyleFile, "style file"},
                                         std::pair{Kind::SettingsRecord, "settings record"}}) {
            for (const int mode : {0600, 0640, 0604, 0660, 0200}) {
                QTest::addRow("%s, mode %o", name, mode) << kind << mode;
            }
        }
    }
    void rootKeepsTheOwnerGroupAndMode()
    {
        needRoot();
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        const QString file = path(fileName(kind));
        testing::writeFile(file, "Luna");
        const Owner user{Nobody, Nobody, mode};
        setOwner(file, user);

        QCOMPARE(save(kind, file), 0);
        QCOMPARE(ownerOf(file), user);
        QCOMPARE(testing::readFile(file), savedBytes(kind));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{fileName(kind)});
    }

    // A user saves a file: the user's own keeps its mode. Another user than root cannot give a new
    // file someone else's group: the style file is then written in place, which keeps it; the
    // settings record, which is only ever replaced as a whole, is not saved. Either way the file
    // keeps its owner, group and mode.
    void aUserKeepsTheOwnerGroupAndMode_data()
    {
        addKindColumn();
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("style file, the user's group")
            << Kind::StyleFile << int(Nobody) << 0620 << true;
        QTest::newRow("settings record, the user's group")
            << Kind::SettingsRecord << int(Nobody) << 0620 << true;
        // Group root: the user "nobody" is not in it.
        QTest::newRow("style file, another group, in place")
            << Kind::StyleFile << 0 << 0660 << true;
        QTest::newRow("settings record, another group, refused")
            << Kind::SettingsRecord << 0 << 0660 << false;
    }
    void aUserKeepsTheOwnerGroupAndMode()
    {
        needRoot();
        QFETCH(Kind, kind);
        QFETCH(int, group);
        QFETCH(int, mode);
        QFETCH(bool, saved);
        const QString file = path(fileName(kind));
        testing::writeFile(file, "Luna");
        const Owner owner{Nobody, gid_t(group), mode};
        setOwner(file, owner);

        const int result = testing::runUnprivileged([&] { return save(kind, file); });
        QCOMPARE(result, saved ? 0 : 5);
        QCOMPARE(ownerOf(file), owner);
        QCOMPARE(testing::readFile(file), saved ? savedBytes(kind) : QByteArray("Luna"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{fileName(kind)});
    }

    // Without any write permission a file is read-only for root as well: the style file's save
    // reports "Dateizugriff verweigert" (5), the settings record is neither loaded nor saved.
    void readOnlyFileStaysAsItIsForRoot_data()
    {
        addKindColumn();
        QTest::newRow("style file") << Kind::StyleFile;
        QTest::newRow("settings record") << Kind::SettingsRecord;
    }
    void readOnlyFileStaysAsItIsForRoot()
    {
        needRoot();
        QFETCH(Kind, kind);
        const QString file = path(fileName(kind));
        const QByteArray before = kind == Kind::StyleFile
                                      ? QByteArray("Luna")
                                      : QByteArray(int(storage::RecordSize), 'x');
        testing::writeFile(file, before);
        const Owner user{Nobody, Nobody, 0444};
        setOwner(file, user);

        QCOMPARE(save(kind, file), 5);
        if (kind == Kind::SettingsRecord) {
            storage::dateien record = storage::zeroRecord();
            QCOMPARE(storage::loadRecord(file, record), storage::LoadResult::Failed);
            QCOMPARE(record.anz, 0);
        }
        QCOMPARE(ownerOf(file), user);
        QCOMPARE(testing::readFile(file), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{fileName(kind)});
    }

    // What root makes in a user's folder is the user's: the style file and the settings record.
    void newFilesInAUsersFolderAreTheUsers_data()
    {
        addKindColumn();
        QTest::newRow("style file") << Kind::StyleFile;
        QTest::newRow("settings record") << Kind::SettingsRecord;
    }
    void newFilesInAUsersFolderAreTheUsers()
    {
        needRoot();
        QFETCH(Kind, kind);
        const QString folder = path(QStringLiteral("programm"));
        QVERIFY(QDir().mkdir(folder));
        setOwner(folder, {Nobody, Nobody, 0755});
        const QString file = folder + u'/' + fileName(kind);
        QCOMPARE(save(kind, file), 0);
        const Owner owner = ownerOf(file);
        QCOMPARE(owner.user, Nobody);
        QCOMPARE(owner.group, Nobody);
        QCOMPARE(testing::readFile(file), savedBytes(kind));

        // Root's own folder keeps root's files.
        const QString own = path(QStringLiteral("eigen"));
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(save(kind, own + u'/' + fileName(kind)), 0);
        QCOMPARE(ownerOf(own + u'/' + fileName(kind)).user, uid_t(0));
    }

    // The settings folder that root makes under a user's home, with the folders missing above
    // it, is the user's; the folders above the home stay as they are.
    void settingsFolderMadeByRootIsTheHomeOwners()
    {
        needRoot();
        const QString home = path(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(home));
        setOwner(home, {Nobody, Nobody, 0750});
        const QString settings = home + QStringLiteral("/.config/chiffrolan/");
        QVERIFY(storage::makeSettingsFolder(settings));
        for (const QString& folder : {home + QStringLiteral("/.config"), settings})
            QCOMPARE(ownerOf(folder), (Owner{Nobody, Nobody, 0700}));
        QCOMPARE(ownerOf(m_dir->path()).user, uid_t(0));

        // The files saved into it follow.
        QCOMPARE(save(Kind::StyleFile, settings + fileName(Kind::StyleFile)), 0);
        QCOMPARE(ownerOf(settings + fileName(Kind::StyleFile)).user, Nobody);
    }
};

QTEST_GUILESS_MAIN(TestFilePermissions)
#include "tst_file_permissions.moc"
