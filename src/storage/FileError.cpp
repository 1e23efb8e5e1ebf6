#include "storage/FileError.h"

#include "storage/FileErrorTexts.h"

#include <cerrno>

namespace storage {

FileError::FileError(int code) : std::runtime_error(textFor(code).toStdString()), m_code(code) {}

FileError::FileError(int errnoValue, const std::string& path) : FileError(codeFromErrno(errnoValue))
{
    m_detail = texts::fileError(texts::namedFile(path), errnoValue);
}

QString FileError::textFor(int code)
{
    return texts::codeText(code);
}

int FileError::codeFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return 2; // file not found
    case ENOTDIR:
        return 3; // path not found: a part of the folder is not a folder
    case EMFILE:
    case ENFILE:
        return 4; // too many open files
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return 5; // access denied, also for a folder in the file's place
    case EBADF:
        return 6; // invalid handle
    case ENOMEM:
        return 8; // not enough memory
    case EEXIST:
        return 80; // file exists
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 112; // disk full, quota or file size limit reached
    case ENAMETOOLONG:
        return 206; // file name too long
    case ELOOP:
        return 1921; // link cannot be resolved
    case EIO:
        return 1117; // device I/O error
    default:
        return 31; // device does not work
    }
}

} // namespace storage
