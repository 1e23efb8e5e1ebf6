#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace storage {

// The encryption alphabet a run uses, or why none can serve: the same choice in the window and in
// the command.
struct AlphabetInForce
{
    enum class Source {
        BuiltIn,    // no alphabet file: the built-in alphabet
        File,       // the alphabet file's characters
        Unreadable, // an alphabet file that is there but cannot be read
        Unusable,   // an alphabet file that breaks the rules of an alphabet
    };
    Source source = Source::BuiltIn;
    QString alphabet; // for BuiltIn and File
    QString refusal;  // for Unreadable and Unusable: what the user reads, naming the file

    bool usable() const { return source == Source::BuiltIn || source == Source::File; }
};

// The alphabet of the file at the path, checked; nothing when there is no file there.
std::optional<AlphabetInForce> alphabetFromFile(const QString& path);

// The alphabet in force: the first alphabet file in the folders (each ending in '/'), in their
// order, or the built-in alphabet when none has one. A file that cannot serve ends the search: the
// user put it there, and a run with another alphabet would give a text no one can decode.
AlphabetInForce alphabetInForce(const QStringList& folders);

} // namespace storage
