#pragma once

#include "storage/FileAttributes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace storage {

// Replaces a file's whole content: the one way the window's saves and the command's output file
// are written. The new bytes go to a new file beside the old one, which takes the old one's place
// only once it is complete: a save that fails on the way (a full disk, a file size limit, a signal)
// leaves the old file as it was, and so does a crash or SIGKILL. The new file has no name while it
// is written (O_TMPFILE), so nothing of it outlives the process; it gets its name at the very end
// (a new file directly, a replacement by a link under a temporary name and a rename). Only where
// the file system has no unnamed files is it written under a temporary name from the start.
//
// The new file keeps the old one's owner, group, permission bits (without set-user-ID and
// set-group-ID), access control list and extended attributes; where any of these cannot be given
// to it, or the folder will not let it take the old one's place (a sticky folder and another
// user's file; a folder the user may not write), that is found when the replacement opens, before
// any work: the file is then written in place, after the room for the new content is reserved, or
// the replacement is refused, as the caller chooses. An existing file that may not be written (no
// write permission bit at all, also for root) is refused, not replaced. Symbolic links are
// followed: the file at their end is replaced, and the links stay.
class FileReplacement
{
public:
    enum class Otherwise {
        Refuse,       // where the file cannot be replaced, the replacement is refused
        WriteInPlace, // there the new content is written into the file itself
    };
    struct Options
    {
        // How an existing file must open for the replacement to go ahead: O_WRONLY, or O_RDWR where
        // the file's format asks for both.
        int existingAccess = 0;
        Otherwise otherwise = Otherwise::Refuse;
        // The new file has a name from the start, as where the file system has no unnamed
        // files: for the tests of that way.
        bool namedNewFile = false;
    };
    enum class Way {
        None,    // not open, or refused
        NewFile, // no file yet: a new one is made
        Replace, // the new file replaces the old
        InPlace, // the old file is written over
    };

    // `path` as the system gives it, in its bytes.
    FileReplacement(std::string path, Options options);
    FileReplacement(const QString& path, Options options);
    ~FileReplacement(); // abandons what is not committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Finds out how the file can be written and prepares it: the new file beside it with the old
    // one's attributes. 0, or the errno value of the refusal (ENOENT: the folder is missing).
    int open();
    // Adds bytes to the new content. 0, or the errno value of the failure; the caller then
    // abandons the replacement.
    int write(const char* data, std::size_t size);
    // Puts the new content in the file's place. 0, or the errno value of the failure; the old file
    // is then as it was (in place: as long as the room for the new content could be reserved).
    int commit();
    // write() and commit() in one, abandoning on a failure.
    int commit(QByteArrayView bytes);
    // Gives the new content up: the old file stays as it was, nothing new is left behind.
    void abandon();

    Way way() const { return m_way; }
    // The new file's temporary name, for the time it has one while the replacement is open: only
    // where the file system has no unnamed files. Empty otherwise.
    std::string temporaryPath() const;
    // Where the new content waits while the file is written in place and the content is large:
    // the folder of that unnamed file, for a message about a failure there. Empty otherwise.
    const std::string& spoolFolder() const { return m_spoolFolder; }

private:
    int prepare();
    int makeNewFile(mode_t mode);
    int notReplaceable(int reason);
    int linkUnder(const std::string& name);
    int linkAndRename();
    int commitInPlace();
    int spool(const char* data, std::size_t size);

    std::string m_path;
    Options m_options;
    Way m_way = Way::None;
    std::string m_folderPath; // the file's folder and name, at the end of its links
    std::string m_name;
    int m_folder = -1;           // the folder (O_PATH), for every step by name
    int m_existing = -1;         // the old file, open for writing
    int m_fd = -1;               // the new file
    std::string m_temporaryName; // the new file's name, where it has one
    QByteArray m_spoolMemory;    // in place: the new content, or its start
    int m_spoolFd = -1;          // ... and the rest, beyond what is kept in memory
    std::string m_spoolFolder;
    std::uint64_t m_spoolSize = 0;
};

// The file that the chain of symbolic links starting at `path` leads to: a file that is not a
// link, or a name where nothing is yet. 0, or the errno value of the failure (ELOOP for a chain
// without end).
int endOfLinks(const std::string& path, std::string& end);

// The folder of a path ("." for none) and the name within it.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// Whether `fileName` is a temporary name that a replacement of the file `name` gives its new file.
bool isTemporaryNameOf(const QString& fileName, const QString& name);

// Removes what replacements of the files `names` in `folder` left behind: a new file under its
// temporary name, where the process ended between naming it and renaming it (or the file system
// has no unnamed files). Only regular files of exactly that naming pattern go.
void removeLeftovers(const QString& folder, const QStringList& names);

} // namespace storage
