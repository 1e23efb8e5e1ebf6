#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace helpfile {

// No help file comes near this size, and no help file's objects together: a larger one is damaged
// or made to do harm, and is not read.
inline constexpr qsizetype LargestHelpFile = 64 * 1024 * 1024;

// The objects of a compiled help file by their paths in lower case ("/start.html"), each
// unpacked whole, or nothing for one that cannot be (damaged, or beyond the bounds below).
using ChmObjects = QHash<QString, std::optional<QByteArray>>;

// Unpacks every object of a compiled help file through libmspack, at once and in the order in
// which they lie in the file, so that the compressed section is unpacked once from its start.
// Nothing when the bytes are no help file: another kind of file, one cut short, or one whose
// directory is damaged.
//
// libmspack checks every offset and length it reads against its buffers, but trusts the sizes a
// file states: how far into the compressed section an object lies, and how many directory
// entries it holds. So the work is bounded here: libmspack's memory, the bytes of the compressed
// section it may unpack for all objects together, and every object's size; and its own search
// through a file's directory index, which can run in a circle, is never reached (objects are
// found in the listing instead).
std::optional<ChmObjects> unpackChm(QByteArray file);

} // namespace helpfile
