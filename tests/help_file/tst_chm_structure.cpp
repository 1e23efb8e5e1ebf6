// The help reader's own check of a help file's structure, before chmlib reads anything of it:
// sound files pass with the listing chmlib gives, and every fault that chmlib would divide by
// zero on, loop on or read out of bounds for is refused.
#include "help_file/ChmStructure.h"
#include "support/ChmBuilder.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <chm_lib.h>

using chmbuild::Entry;
using chmbuild::HelpFile;
using chmbuild::little;
using helpfile::chm::Object;

namespace {

// Views the array's bytes as unsigned bytes and hands them to checkedObjects; an empty optional
// means the file is refused.
std::optional<std::vector<Object>> checked(const QByteArray& bytes)
{
    return helpfile::chm::checkedObjects(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())));
}

// The listing as chmlib gives it, in its order.
std::vector<Object> chmlibListing(chmFile* handle)
{
    // Filled through the context pointer: the lambda captures nothing, so it converts to the plain
    // function pointer that chm_enumerate takes.
    std::vector<Object> objects;
    chm_enumerate(
        handle, CHM_ENUMERATE_ALL,
        [](chmFile*, chmUnitInfo* unit, void* context) {
            // Each unit becomes an Object with the same four fields, the section number narrowed
            // to 32 bits, in the order chmlib visits them.
            static_cast<std::vector<Object>*>(context)->push_back(
                {unit->path, std::uint32_t(unit->space), unit->start, unit->length});
            // Continuing after every unit makes the listing cover all objects, not just the first.
            return CHM_ENUMERATOR_CONTINUE;
        },
        &objects);
    return objects;
}

// One line per object, for comparing listings.
QStringList lines(const std::vector<Object>& objects)
{
    // Path, section, start and length separated by spaces, so a failed QCOMPARE of two lists shows
    // which object and which field differ.
    QStringList result;
    for (const Object& object : objects)
        result << QStringLiteral("%1 %2 %3 %4")
                      .arg(QString::fromStdString(object.path))
                      .arg(object.space)
                      .arg(object.start)
                      .arg(object.length);
    return result;
}

// Takes the bytes by value, so the caller's array is unchanged. It overwrites with.size() bytes at
// the given offset and keeps the length; replaced(sound, 4, little<qint32>(4)) writes four bytes
// at offset 4.
QByteArray replaced(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    return bytes.replace(at, with.size(), with);
}

// Where the directory header of a file made by HelpFile starts.
constexpr qsizetype directoryAt = 0x60 + 0x18;

// Replaces the default pages. rootPage defaults to -1, which the files here that have no index
// page keep.
HelpFile withPages(QList<QByteArray> pages, qint32 rootPage = -1)
{
    HelpFile file;
    file.pages = std::move(pages);
    file.rootPage = rootPage;
    return file;
}

// The listing of HelpFile split over two pages, and an index page above them.
QList<QByteArray> twoListingPages(qint32 nextOfSecond = -1)
{
    // Page 0 holds the first two entries and names page 1 as its next page. Page 1 holds the rest
    // and names nextOfSecond as its next: -1 ends the chain, and 0 leads back into a ring.
    const QList<Entry> all = HelpFile().listing();
    return {chmbuild::listingPage(all.mid(0, 2), 1),
            chmbuild::listingPage(all.mid(2), nextOfSecond)};
}

// A default HelpFile with only its LZX control data swapped, so any refusal comes from that data
// alone.
QByteArray withControl(const QByteArray& control)
{
    HelpFile file;
    file.control = control;
    return file.bytes();
}

// The content is filled with contentLength bytes, so the lengths a reset table states can be
// measured against content of a known size; the default is none.
QByteArray withTable(const QByteArray& table, qsizetype contentLength = 0)
{
    HelpFile file;
    file.table = table;
    file.content = QByteArray(contentLength, 'z');
    return file.bytes();
}

// The default listing with one more entry, so a refusal points at that entry.
QByteArray withEntry(const Entry& entry)
{
    HelpFile file;
    file.extraEntries = {entry};
    return file.bytes();
}

} // namespace

// Compares checkedObjects with chmlib's own listing on sound files, and expects it to refuse each
// damaged file.
class TestChmStructure : public QObject
{
    Q_OBJECT

private:
    // Sound files are written here so that chm_open can read them from disk.
    QTemporaryDir m_folder;

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // Sound files, made here and by the help compiler: the check lists the objects exactly as
    // chmlib does, and chmlib finds the compressed section's objects, which it looks up through
    // the index where there is one.
    void soundFilesAreListedAsChmlibListsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one listing page") << HelpFile().bytes();
        HelpFile version2;
        version2.version = 2;
        QTest::newRow("file header of version 2") << version2.bytes();
        HelpFile largePages;
        largePages.pageLength = 8192;
        QTest::newRow("pages of 8 KiB") << largePages.bytes();
        QList<QByteArray> indexed = twoListingPages();
        // The index page's entries lead to listing pages 0 and 1, and rootPage 2 names the index
        // page itself as the root.
        indexed << chmbuild::indexPage({{"/", 0}, {chmbuild::contentName, 1}});
        QTest::newRow("two listing pages under an index") << withPages(indexed, 2).bytes();
        HelpFile stored;
        stored.compressedSection = false;
        QTest::newRow("no compressed section") << stored.bytes();
        HelpFile packed;
        // One frame, 100 bytes uncompressed and none compressed, so the 100-byte object at 0 in
        // section 1 lies inside the section.
        packed.table = chmbuild::resetTable({0}, 100, 0);
        packed.extraEntries = {{"/gepackt.html", 1, 0, 100}};
        QTest::newRow("a compressed object inside the section") << packed.bytes();
        QTest::newRow("the built help file")
            << testing::readFile(QStringLiteral(CHIFFROLAN_HELP_FILE));
    }
    void soundFilesAreListedAsChmlibListsThem()
    {
        QFETCH(QByteArray, bytes);
        // Checked first; only a file that passes is handed to chmlib.
        const auto objects = checked(bytes);
        QVERIFY(objects);

        const QString path = m_folder.filePath(QStringLiteral("gesund.chm"));
        testing::writeFile(path, bytes);
        chmFile* handle = chm_open(QFile::encodeName(path).constData());
        QVERIFY(handle);
        const std::vector<Object> listed = chmlibListing(handle);
        // For the compressed section's own objects and the stored page, chm_resolve_object must
        // succeed exactly when chmlib's listing holds the name. Lookups through the index thus
        // agree with the listing.
        for (const char* name :
             {chmbuild::resetTableName.constData(), chmbuild::contentName.constData(),
              chmbuild::controlDataName.constData(), "/seite.html"}) {
            chmUnitInfo unit{};
            const bool expected = std::any_of(listed.begin(), listed.end(),
                                              [name](const Object& o) { return o.path == name; });
            QCOMPARE(chm_resolve_object(handle, name, &unit) == CHM_RESOLVE_SUCCESS, expected);
        }
        chm_close(handle);
        // At least two objects, so two empty listings cannot pass as equal.
        QVERIFY(listed.size() >= 2);
        // Compared line by line, so both the order and every field must match.
        QCOMPARE(lines(*objects), lines(listed));
    }

    void damagedStructuresAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row below damages one field of this sound file, or replaces its pages, its entries
        // or its tables.
        const QByteArray sound = HelpFile().bytes();

        // The headers.
        QTest::newRow("other content") << QByteArray("Aktueller Style : Carbon\r\n").repeated(40);
        QTest::newRow("file header of version 4") << replaced(sound, 4, little<qint32>(4));
        QTest::newRow("file header of version 3, too short")
            << replaced(sound, 8, little<qint32>(0x58));
        QTest::newRow("shorter than the file header chmlib reads") << sound.left(0x5F);
        QTest::newRow("file shorter than its header says") << sound.chopped(1);
        // The directory would begin exactly at the end of the file.
        QTest::newRow("directory outside the file")
            << replaced(sound, 0x48, little<quint64>(quint64(sound.size())));
        QTest::newRow("no directory header") << replaced(sound, directoryAt, QByteArray("ITSQ"));
        // The page length field is overwritten in turn with 0, 16 and 0x10000.
        QTest::newRow("pages of 0 bytes")
            << replaced(sound, directoryAt + 0x10, little<quint32>(0));
        QTest::newRow("pages of 16 bytes, shorter than a page header")
            << replaced(sound, directoryAt + 0x10, little<quint32>(16));
        QTest::newRow("pages longer than the directory")
            << replaced(sound, directoryAt + 0x10, little<quint32>(0x10000));
        // The file has only page 0, so root page 1 does not exist.
        QTest::newRow("index root outside the directory")
            << replaced(sound, directoryAt + 0x1C, little<qint32>(1));
        QTest::newRow("first listing page outside the directory")
            << replaced(sound, directoryAt + 0x20, little<qint32>(-1));

        // The pages of the listing and of the index.
        QTest::newRow("neither a listing nor an index page")
            << withPages({chmbuild::padded("PMGX", 4096)}).bytes();
        // Page 0 names itself as its next page.
        QTest::newRow("listing page followed by itself")
            << withPages({chmbuild::listingPage(HelpFile().listing(), 0)}).bytes();
        QTest::newRow("two listing pages in a ring") << withPages(twoListingPages(0)).bytes();
        QTest::newRow("next listing page outside the directory")
            << withPages({chmbuild::listingPage(HelpFile().listing(), 1)}).bytes();
        // The chain leads from the listing page into an index page.
        QTest::newRow("listing chain through an index page")
            << withPages({chmbuild::listingPage(HelpFile().listing(), 1),
                          chmbuild::indexPage({{"/", 0}})})
                   .bytes();
        const QByteArray listing = chmbuild::listingPage(HelpFile().listing());
        // The root index page's only entry leads back to page 1, the root itself.
        QTest::newRow("index page below itself")
            << withPages({listing, chmbuild::indexPage({{"/", 1}})}, 1).bytes();
        // Pages 1 and 2 each lead to the other.
        QTest::newRow("index pages in a ring")
            << withPages(
                   {listing, chmbuild::indexPage({{"/", 2}}), chmbuild::indexPage({{"/", 1}})}, 1)
                   .bytes();
        // The second entry leads to page 7, while the directory holds two pages.
        QTest::newRow("index entry below a page outside the directory")
            << withPages({listing, chmbuild::indexPage({{"/", 0}, {"::", 7}})}, 1).bytes();
        // The index leads to page 2, which is neither a listing page nor an index page.
        QTest::newRow("index below a damaged page")
            << withPages({listing, chmbuild::indexPage({{"/", 2}}), chmbuild::padded("PMGX", 4096)},
                         1)
                   .bytes();
        // The free space field of a correctly made page, read at byte 4; the third row below adds
        // 3 to it, so the free space reaches 3 bytes into the last entry.
        const auto freeSpace = qFromLittleEndian<quint32>(listing.constData() + 4);
        QTest::newRow("free space larger than the page")
            << withPages({chmbuild::listingPage(HelpFile().listing(), -1, 4096, 5000)}).bytes();
        // With 0 free space, the zero padding after the entries would be parsed as entries with
        // empty names.
        QTest::newRow("no free space: the zeros after the entries as empty names")
            << withPages({chmbuild::listingPage(HelpFile().listing(), -1, 4096, 0)}).bytes();
        QTest::newRow("free space over the end of the last entry")
            << withPages({chmbuild::listingPage(HelpFile().listing(), -1, 4096, freeSpace + 3)})
                   .bytes();

        // The entries.
        QTest::newRow("empty name") << withEntry({"", 0, 0, 0});
        // Built with an explicit length of 9, so the zero byte stays inside the name.
        QTest::newRow("name with a zero byte") << withEntry({QByteArray("/a\0b.html", 9), 0, 0, 0});
        // A slash and 512 letters make 513 bytes.
        QTest::newRow("name of 513 bytes") << withEntry({'/' + QByteArray(512, 'a'), 0, 0, 0});
        QTest::newRow("object in a third section") << withEntry({"/x.html", 2, 0, 0});
        QTest::newRow("stored object past the end of the file")
            << withEntry({"/x.html", 0, 0, quint64(sound.size())});
        // The start of 2^62 lies far beyond any file, although the length is a single byte.
        QTest::newRow("stored object starting far past the end")
            << withEntry({"/x.html", 0, quint64(1) << 62, 1});
        // The default compressed section holds no data, so even one byte at 0 lies past it.
        QTest::newRow("compressed object past the compressed section")
            << withEntry({"/x.html", 1, 0, 1});
        HelpFile noSection;
        noSection.compressedSection = false;
        noSection.extraEntries = {{"/x.html", 1, 0, 1}};
        QTest::newRow("compressed object without a compressed section") << noSection.bytes();

        // The LZX control data: chmlib divides by half the window and by the frames per reset.
        QTest::newRow("window of 0") << withControl(chmbuild::controlData(2, 0));
        QTest::newRow("window of 1 byte") << withControl(chmbuild::controlData(2, 1, 1, 1));
        QTest::newRow("window of 3 x 32 KiB, no power of two")
            << withControl(chmbuild::controlData(6, 3));
        QTest::newRow("window of 4 MiB") << withControl(chmbuild::controlData(128, 128));
        // 0x20000 units of 32 KiB make 2^32 bytes, which is 0 in a 32-bit field.
        QTest::newRow("window of 2^32 bytes, 0 in 32 bits")
            << withControl(chmbuild::controlData(2, 0x20000));
        QTest::newRow("reset interval of 0") << withControl(chmbuild::controlData(0, 2));
        // A window of 4 units has a half of 2, and an interval of 3 leaves a remainder of 1.
        QTest::newRow("reset interval not a multiple of half the window")
            << withControl(chmbuild::controlData(3, 4));
        QTest::newRow("no windows per reset") << withControl(chmbuild::controlData(2, 2, 0));
        QTest::newRow("control data cut short") << withControl(chmbuild::controlData().left(0x17));
        QTest::newRow("control data without its signature")
            << withControl(replaced(chmbuild::controlData(), 4, "LZXD"));
        // 300 zero bytes are appended after the control data.
        QTest::newRow("control data longer than chmlib reads")
            << withControl(chmbuild::controlData() + QByteArray(300, '\0'));

        // The reset table: chmlib divides by its frame length, and reads each compressed frame
        // into a buffer of a frame and 6144 bytes.
        QTest::newRow("reset table of version 3")
            << withTable(chmbuild::resetTable({0}, 0, 0, 0x8000, 3));
        QTest::newRow("frames of 0 bytes") << withTable(chmbuild::resetTable({0}, 0, 0, 0));
        QTest::newRow("frames of 64 KiB") << withTable(chmbuild::resetTable({0}, 0, 0, 0x10000));
        QTest::newRow("reset table cut short") << withTable(chmbuild::resetTable().left(0x20));
        QTest::newRow("no frames") << withTable(chmbuild::resetTable({}));
        // The table announces three frame starts but is cut to 0x28 + 8 bytes, so the later starts
        // lie beyond its end.
        QTest::newRow("frame starts past the table's end")
            << withTable(chmbuild::resetTable({0, 0, 0}).left(0x28 + 8));
        // The third frame starts at 20, before the second at 50.
        QTest::newRow("frames out of order")
            << withTable(chmbuild::resetTable({0, 50, 20}, 0x18000, 100), 100);
        // A frame of 0x8000 bytes gets a buffer of 32768 + 6144 = 38912 bytes; 38913 compressed
        // bytes are one too many. The content is as long, so only the buffer limit fails.
        QTest::newRow("frame longer than its buffer")
            << withTable(chmbuild::resetTable({0}, 0x8000, 38913), 38913);
        // The table states 10 compressed bytes, but the content holds 9.
        QTest::newRow("compressed data longer than the content")
            << withTable(chmbuild::resetTable({0}, 0, 10), 9);
        // One frame and 0x8001 bytes uncompressed: one byte more than a frame of the 0x8000 bytes
        // used elsewhere here.
        QTest::newRow("more uncompressed data than the frames hold")
            << withTable(chmbuild::resetTable({0}, 0x8001, 0));
    }
    void damagedStructuresAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // Only the check runs, so none of these files is handed to chmlib.
        QVERIFY(!checked(bytes));
    }

    // The largest frame a compressed frame's buffer holds still passes.
    void frameFillingItsBufferPasses()
    {
        // 38912 = 0x8000 + 6144 bytes fills the buffer exactly and is accepted.
        QVERIFY(checked(withTable(chmbuild::resetTable({0}, 0x8000, 38912), 38912)));
    }
};

QTEST_GUILESS_MAIN(TestChmStructure)
#include "tst_chm_structure.moc"
