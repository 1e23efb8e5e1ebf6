#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>
#include <optional>

// Small compiled help files made byte by byte, sound or with one fault put in on purpose: a file
// header, a directory of listing and index pages, and a section of objects stored as they are,
// with the description of an (empty) LZX-compressed section.
namespace chmbuild {

struct Entry
{
    QByteArray name;
    quint64 space = 0;
    quint64 start = 0;
    quint64 length = 0;
};

template <typename T> QByteArray little(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A number of the directory: seven bits a byte, most significant first.
inline QByteArray number(quint64 value)
{
    QByteArray bytes(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}

inline QByteArray name(const QByteArray& text)
{
    return number(quint64(text.size())) + text;
}

inline QByteArray padded(QByteArray page, quint32 pageLength)
{
    page.append(QByteArray(qMax(0, int(pageLength) - int(page.size())), '\0'));
    return page;
}

// A directory page: its header and entries, and the number of entries in its last two bytes.
inline QByteArray directoryPage(const QByteArray& headerAndEntries, qsizetype entries,
                                quint32 pageLength)
{
    return padded(headerAndEntries, pageLength - 2) + little<quint16>(quint16(entries));
}

// A listing page; its free space is what its entries leave of it, unless given.
inline QByteArray listingPage(const QList<Entry>& entries, qint32 next = -1,
                              quint32 pageLength = 4096,
                              std::optional<quint32> freeSpace = std::nullopt)
{
    QByteArray body;
    for (const Entry& entry : entries)
        body += name(entry.name) + number(entry.space) + number(entry.start) + number(entry.length);
    const quint32 free = freeSpace.value_or(pageLength - 0x14 - quint32(body.size()));
    return directoryPage("PMGL" + little<quint32>(free) + little<quint32>(0) + little<qint32>(-1) +
                             little<qint32>(next) + body,
                         entries.size(), pageLength);
}

// An index page: for each entry the first name of the page below it, and that page.
inline QByteArray indexPage(const QList<QPair<QByteArray, quint32>>& children,
                            quint32 pageLength = 4096)
{
    QByteArray body;
    for (const auto& [first, page] : children)
        body += name(first) + number(page);
    return directoryPage("PMGI" + little<quint32>(pageLength - 0x08 - quint32(body.size())) + body,
                         children.size(), pageLength);
}

// LZX control data; version 2 counts the reset interval and the window in units of 32 KiB.
inline QByteArray controlData(quint32 resetInterval = 2, quint32 windowSize = 2,
                              quint32 windowsPerReset = 1, quint32 version = 2)
{
    return little<quint32>(6) + "LZXC" + little<quint32>(version) + little<quint32>(resetInterval) +
           little<quint32>(windowSize) + little<quint32>(windowsPerReset) + little<quint32>(0);
}

// A reset table: its header, then where each frame starts in the compressed content.
inline QByteArray resetTable(const QList<quint64>& frameStarts = {0}, quint64 uncompressed = 0,
                             quint64 compressed = 0, quint64 frameLength = 0x8000,
                             quint32 version = 2)
{
    QByteArray table = little<quint32>(version) + little<quint32>(quint32(frameStarts.size())) +
                       little<quint32>(8) + little<quint32>(0x28) + little<quint64>(uncompressed) +
                       little<quint64>(compressed) + little<quint64>(frameLength);
    for (const quint64 start : frameStarts)
        table += little<quint64>(start);
    return table;
}

// The two GUIDs that name the format in the file header.
inline const QByteArray formatGuids =
    QByteArray::fromHex("10FD017CAA7BD0119E0C00A0C922E6EC11FD017CAA7BD0119E0C00A0C922E6EC");

inline const QByteArray contentName = "::DataSpace/Storage/MSCompressed/Content";
inline const QByteArray controlDataName = "::DataSpace/Storage/MSCompressed/ControlData";
inline const QByteArray resetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";

// A help file with one page of text, "/seite.html". Its parts can be replaced one by one.
struct HelpFile
{
    qint32 version = 3;
    quint32 pageLength = 4096;
    qint32 rootPage = -1; // no index
    qint32 firstListingPage = 0;
    QByteArray text = "<html><body><h1>Seite</h1></body></html>";
    QByteArray control = controlData();
    QByteArray table = resetTable();
    QByteArray content;            // the compressed content
    bool compressedSection = true; // false: the file lists neither control data nor reset table
    QList<Entry> extraEntries;
    QList<QByteArray> pages; // empty: one listing page with listing()

    // Where the parts lie in the section of objects stored as they are.
    QByteArray data() const { return text + control + table + content; }
    QList<Entry> listing() const
    {
        const quint64 control = quint64(text.size());
        const quint64 table = control + quint64(this->control.size());
        const quint64 content = table + quint64(this->table.size());
        QList<Entry> entries{{"/", 0, 0, 0}, {"/seite.html", 0, 0, quint64(text.size())}};
        if (compressedSection)
            entries += {{contentName, 0, content, quint64(this->content.size())},
                        {controlDataName, 0, control, quint64(this->control.size())},
                        {resetTableName, 0, table, quint64(this->table.size())}};
        entries += extraEntries;
        return entries;
    }

    QByteArray bytes() const
    {
        const QList<QByteArray> directoryPages =
            pages.isEmpty() ? QList<QByteArray>{listingPage(listing(), -1, pageLength)} : pages;
        QByteArray directory =
            "ITSP" + little<qint32>(1) + little<qint32>(0x54) + little<qint32>(10) +
            little<quint32>(pageLength) + little<qint32>(2) + little<qint32>(rootPage < 0 ? 1 : 2) +
            little<qint32>(rootPage) + little<qint32>(firstListingPage) +
            little<qint32>(firstListingPage) + little<qint32>(-1) +
            little<qint32>(qint32(directoryPages.size())) + little<quint32>(0x409) +
            QByteArray(16, '\0') + little<quint32>(0x54) + QByteArray(12, '\xFF');
        for (const QByteArray& page : directoryPages)
            directory += page;

        const quint64 headerLength = version == 3 ? 0x60 : 0x58;
        const quint64 sectionAt = headerLength;
        const quint64 directoryAt = sectionAt + 0x18;
        const quint64 dataAt = directoryAt + quint64(directory.size());
        const quint64 fileLength = dataAt + quint64(data().size());
        QByteArray header =
            "ITSF" + little<qint32>(version) + little<qint32>(qint32(headerLength)) +
            little<qint32>(1) + little<quint32>(0) + little<quint32>(0x407) + formatGuids +
            little<quint64>(sectionAt) + little<quint64>(0x18) + little<quint64>(directoryAt) +
            little<quint64>(quint64(directory.size()));
        if (version == 3)
            header += little<quint64>(dataAt);
        const QByteArray section = little<quint32>(0x1FE) + little<quint32>(0) +
                                   little<quint64>(fileLength) + little<quint64>(0);
        return header + section + directory + data();
    }
};

} // namespace chmbuild
