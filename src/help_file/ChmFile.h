#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

struct chmFile;

namespace helpfile {

// A compiled HTML help file (.chm), read through chmlib: its objects (pages, style sheets,
// pictures) by path, and the topics its context map and its system data name.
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
        Unreadable, // there, but cannot be opened for reading
        NotChm,     // not a complete compiled help file: other content, empty, cut short or
                    // damaged inside
        Unchecked,  // not opened: the check in a process of its own could not run (HelpCheck.h)
    };

    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    const QString& path() const { return m_path; }
    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::Open; }

    // Whether the file holds an object (not a folder) at this path, e.g. "/start.html".
    bool contains(const QString& objectPath) const;
    // The whole object, or nothing when the file lacks it or it cannot be read to its end.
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
    chmFile* m_handle = nullptr;
    int m_copy = -1; // the file's content as it was checked, which chmlib reads
    // Every object the file lists, by its path in lower case, as the check of its structure read
    // the listing. Objects are looked up here, never through chmlib's directory search, which
    // searches the index instead.
    struct Objects;
    std::unique_ptr<Objects> m_objects;
};

} // namespace helpfile
