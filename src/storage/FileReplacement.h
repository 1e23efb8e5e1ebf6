#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace storage {

// Replaces a file's whole content. The new bytes go to a temporary file beside it, which takes
// the file's place only once it is complete: a save that fails on the way, on a full disk or at a
// file size limit, leaves the old file as it was. An existing file that the user may not write is
// refused, not replaced: the temporary file would replace even a read-only file. In two steps, so
// that the caller can act between a successful open and the write.
class FileReplacement
{
public:
    struct Options
    {
        // How an existing file must open for the save to go ahead: O_WRONLY, or O_RDWR where the
        // file's format asks for both.
        int existingAccess;
        // Where the folder allows no temporary file: false refuses the save, true rewrites the
        // file in place (no longer atomic, but a save).
        bool inPlaceWithoutTemporaryFile;
    };

    FileReplacement(const QString& path, Options options);

    // Checks that an existing file may be written, and opens the temporary file. 0, or the errno
    // of the refusal.
    int open();
    // Writes the bytes and puts them in the file's place. 0, or the errno of the failure; the old
    // file is then as it was.
    int commit(QByteArrayView bytes);

private:
    QString m_path;
    Options m_options;
    QSaveFile m_file;
};

} // namespace storage
