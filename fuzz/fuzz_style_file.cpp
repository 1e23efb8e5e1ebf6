// The style file read, and the alphabet file read beside it, on any bytes: the style name is the
// first line (up to the first CR or LF, at most 64 KiB), one character per byte, and writing that
// name gives the line's bytes back; the alphabet file gives its text or an error, and the
// alphabet check answers for any text.
#include "FuzzInput.h"

#include "codec/AlphabetCheck.h"
#include "storage/AlphabetFile.h"
#include "storage/StyleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = fuzzing::scratchPath();
    fuzzing::writeScratch(path, data, size);

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype lineEnd = 0;
    while (lineEnd < bytes.size() && bytes[lineEnd] != '\r' && bytes[lineEnd] != '\n')
        ++lineEnd;
    const QByteArrayView line = bytes.first(std::min<qsizetype>(lineEnd, 64 * 1024));

    const QString name = storage::readStyleFile(path);
    fuzzing::require(name.size() == line.size());
    storage::writeStyleFile(path, name);
    QFile written(path);
    fuzzing::require(written.open(QIODevice::ReadOnly));
    fuzzing::require(written.readAll() == line);

    fuzzing::writeScratch(path, data, size);
    const auto alphabet = storage::readAlphabetFile(path);
    fuzzing::require(alphabet.has_value() && alphabet->errorCode == 0);
    fuzzing::require(alphabet->text.size() <= std::min<qsizetype>(bytes.size(), 4096));
    const QString& text = alphabet->text;
    const auto check = codec::CheckAlphabet(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    // The characters are checked first, the length last: a wrong length is reported only for
    // text made of distinct allowed characters, and a 65-character text never has it.
    using codec::AlphabetProblem;
    fuzzing::require(check.problem != AlphabetProblem::None || text.size() == 65);
    fuzzing::require(check.problem != AlphabetProblem::WrongLength || text.size() != 65);
    if (check.problem == AlphabetProblem::NotPrintable ||
        check.problem == AlphabetProblem::Repeated)
        fuzzing::require(check.position >= 1 && check.position <= std::size_t(text.size()) &&
                         text[qsizetype(check.position - 1)] == QChar(check.character));
    if (check.problem == AlphabetProblem::Repeated)
        fuzzing::require(check.firstSeen >= 1 && check.firstSeen < check.position &&
                         text[qsizetype(check.firstSeen - 1)] == QChar(check.character));
    if (check.problem == AlphabetProblem::None)
        for (const QChar c : text)
            fuzzing::require(codec::IsPrintableSymbol(c.unicode()));
    return 0;
}
