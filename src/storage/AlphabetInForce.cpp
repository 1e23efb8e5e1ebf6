/*
 * Chooses a run's alphabet. Each folder's alphabet file is read and checked in turn, and the first
 * file found decides, usable or not. The built-in alphabet serves only when no folder holds a
 * file. A failed read or check gives a refusal that names the file and leaves the alphabet empty.
 */
#include "storage/AlphabetInForce.h"

#include "bridge/U16.h"
#include "codec/AlphabetCheck.h"
#include "codec/Alphabets.h"
#include "storage/AlphabetFile.h"
#include "storage/AlphabetTexts.h"
#include "storage/FileError.h"
#include "storage/FixedNames.h"

namespace storage {

std::optional<AlphabetInForce> alphabetFromFile(const QString& path)
{
    const auto file = readAlphabetFile(path);
    if (!file)
        return std::nullopt;
    AlphabetInForce result;
    if (file->errorCode != 0) {
        result.source = AlphabetInForce::Source::Unreadable;
        result.refusal = texts::badAlphabetFile(
            path, texts::alphabetUnreadable(FileError::textFor(file->errorCode)));
        return result;
    }
    // The length handed over is the QString's count of UTF-16 units, which the wrong-length
    // message reports.
    const QString problem =
        texts::alphabetProblem(codec::CheckAlphabet(u16(file->text)), file->text.size());
    if (!problem.isEmpty()) {
        result.source = AlphabetInForce::Source::Unusable;
        result.refusal = texts::badAlphabetFile(path, problem);
        return result;
    }
    result.source = AlphabetInForce::Source::File;
    result.alphabet = file->text;
    return result;
}

AlphabetInForce alphabetInForce(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (auto fromFile = alphabetFromFile(folder + names::AlphabetFile))
            return *fromFile;
    }
    return {AlphabetInForce::Source::BuiltIn, qstr(codec::EncryptionAlphabet), {}};
}

} // namespace storage
