#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page of the program's files. The tables are built once through iconv.
// Characters the code page lacks become '?', as the Windows conversion does; the five bytes the
// code page leaves undefined come back as the C1 control characters of the same value.
namespace storage {

QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

} // namespace storage
