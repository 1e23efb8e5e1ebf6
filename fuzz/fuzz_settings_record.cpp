// The settings record load on any file content: a file of 1960 bytes or more replaces the whole
// record with its first 1960 bytes, a shorter one only the leading bytes, nothing else changes;
// every text field of whatever was loaded can be read, and a save writes the record back
// byte for byte with the password cleared.
#include "FuzzInput.h"

#include "storage/SettingsRecordFile.h"

namespace {

template <std::size_t N> void readText(const storage::ShortString<N>& field)
{
    // A length byte above the field's size must be capped, never read past the field.
    fuzzing::require(field.text().size() <= static_cast<qsizetype>(N));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = fuzzing::scratchPath();
    fuzzing::writeScratch(path, data, size);

    storage::dateien record;
    std::memset(&record, 0x5A, sizeof record);
    const storage::LoadResult result = storage::loadRecord(path, record);
    const std::size_t taken = std::min(size, storage::RecordSize);
    fuzzing::require(result == (size >= storage::RecordSize ? storage::LoadResult::Loaded
                                                            : storage::LoadResult::Short));
    const storage::RecordImage image = storage::imageOf(record);
    fuzzing::require(std::memcmp(image.data(), data, taken) == 0);
    for (std::size_t i = taken; i < storage::RecordSize; ++i)
        fuzzing::require(image[i] == std::byte{0x5A});

    readText(record.str1);
    readText(record.code);
    readText(record.key);
    readText(record.notizen);
    readText(record.name);
    readText(record.pcheck);

    storage::RecordSaver saver(path);
    fuzzing::require(saver.open() && saver.write(record));
    QFile saved(path);
    fuzzing::require(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    fuzzing::require(bytes.size() == static_cast<qsizetype>(storage::RecordSize));
    storage::dateien expected = record;
    expected.code.clear();
    fuzzing::require(std::memcmp(bytes.constData(), &expected, storage::RecordSize) == 0);
    return 0;
}
