#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace storage {

// Replaces a file's whole content. The new bytes go to a temporary file beside it, which takes
// the file's place only once it is complete: a save that fails on the way, on a full disk or at a
// file size limit, leaves the old file as it was. The new file keeps the old one's owner, group and
// mode, as the file written in place would; a file that root makes in another user's folder goes
// to that user (FilePermissions.h). An existing file that may not be written is refused, not
// replaced: the temporary file would replace even a read-only file. In two steps, so that the
// caller can act between a successful open and the write.
class FileReplacement
{
public:
    struct Options
    {
        // How an existing file must open for the save to go ahead: O_WRONLY, or O_RDWR where the
        // file's format asks for both.
        int existingAccess;
        // Where no temporary file can stand in for the file (the folder allows none, or it cannot
        // be given the file's owner): false refuses the save, true rewrites the file in place (no
        // longer atomic, but a save; room for the new bytes is taken before any is written, so a
        // full disk still leaves the old file as it was).
        bool inPlaceWithoutTemporaryFile;
    };

    FileReplacement(const QString& path, Options options);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Checks that an existing file may be written, and opens the temporary file. 0, or the errno
    // of the refusal.
    int open();
    // Writes the bytes and puts them in the file's place. 0, or the errno of the failure; the old
    // file is then as it was.
    int commit(QByteArrayView bytes);

private:
    int openInPlace(int refusal);

    QString m_path;
    Options m_options;
    QSaveFile m_file;   // the temporary file, which the commit puts in the file's place
    int m_inPlace = -1; // or the file itself, where no temporary file can stand in for it
};

} // namespace storage
