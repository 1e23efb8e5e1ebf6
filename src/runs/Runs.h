#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// The two runs' work on the program's state, without a window: the window reads its controls,
// calls one of these, and shows what comes back. Both leave `name2` as the last line's codec
// result, as a run line by line would.
//
// A run's result comes in pieces of about a megabyte, each ending after a line feed, which joined
// give the lines joined with line feeds: a text view can take them one by one and let each go,
// so that a large result never lives twice in memory, once in the view and once whole beside it.
namespace runs {

struct Encryption
{
    QString refusal;     // why the run did not start: nothing has changed; empty when it ran
    QStringList encoded; // the encoded lines, in pieces
};

// Encrypts the text with the password (the first ten of its characters go in front of the first
// line): checks the alphabet in force and the characters, puts the password length and the
// password into the settings record and saves it, assigns the alphabet, encodes every line.
Encryption encrypt(QString plainText, const QString& password, int passwordLength, QObject* sender);

struct Decryption
{
    QString refusal;              // why the run did not start: nothing has changed
    bool passwordMatches = false; // the first line begins with the password
    QStringList decoded;          // the decoded lines when it does, in pieces
};

// Decrypts the text with the password: checks the alphabet in force, loads the settings record,
// assigns the alphabet, and decodes every line when the first one begins with the password.
// `beforeDecoding` runs once the run is sure to go on, before it decodes: there the caller lets
// go of the text that the decoded one replaces.
Decryption decrypt(QString encodedText, const QString& password, QObject* sender,
                   const std::function<void()>& beforeDecoding = {});

} // namespace runs
