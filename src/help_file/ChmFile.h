#pragma once

#include "help_file/ChmUnpacking.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace helpfile {

// A compiled HTML help file (.chm), read through libmspack: its objects (pages, style sheets,
// pictures) by path, and the topics its context map and its system data name. The file is read
// whole when it is opened, and every object unpacked then (ChmUnpacking.h); later nothing touches
// the disk again.
//
// The help compiler stores the topics of the context map as the absolute paths the pages had
// when it ran, while the objects themselves sit at the file's root; every topic is therefore
// resolved by dropping leading folders until it names an object of the file.
class ChmFile
{
public:
    enum class Status {
        Open,       // readable
        Missing,    // no file at the path (a folder does not count)
        Unreadable, // there, but the user may not read it
        NotChm,     // not a complete compiled help file: other content, empty, cut short,
                    // damaged inside, larger than any help file, or no regular file at all (a
                    // FIFO, device or socket, which is refused without waiting on it)
    };

    explicit ChmFile(const QString& path);
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    const QString& path() const { return m_path; }
    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::Open; }

    // Whether the file holds an object (not a folder) at this path, e.g. "/start.html"; letters
    // in any case.
    bool contains(const QString& objectPath) const;
    // The whole object, or nothing when the file lacks it or it is damaged.
    std::optional<QByteArray> read(const QString& objectPath) const;

    // The topic of a context number as an object path, with its "#anchor" if it has one; the
    // context map's entry first, else the default topic; empty when neither resolves.
    QString topicForContext(std::uint32_t context) const;
    // The context map's entry alone (internal objects #IVB and #STRINGS); empty if unmapped.
    QString mappedTopic(std::uint32_t context) const;
    // The default topic of the system data (internal object #SYSTEM); empty if it has none.
    QString defaultTopic() const;
    // The title of the system data; empty if it has none.
    QString title() const;

    // A topic path as the file stores it, as an object path of this file: backslashes become
    // slashes, leading folders are dropped until an object matches; empty if none does.
    QString resolveTopic(const QString& stored) const;

private:
    // One text record of the system data, by its record code.
    QByteArray systemRecord(std::uint16_t code) const;

    QString m_path;
    Status m_status = Status::Missing;
    ChmObjects m_objects;
};

} // namespace helpfile
