#pragma once

#include <QString>

class QObject;

// The two runs' work on the program's state, without a window: the window reads its controls,
// calls one of these, and shows what comes back. Both leave `name2` as the last line's codec
// result, as a run line by line would.
namespace runs {

struct Encryption
{
    QString refusal; // why the run did not start: nothing has changed; empty when it ran
    QString encoded; // the encoded lines, joined with line feeds
};

// Encrypts the text with the password (the first ten of its characters go in front of the first
// line): checks the alphabet in force and the characters, puts the password length and the
// password into the settings record and saves it, assigns the alphabet, encodes every line.
Encryption encrypt(QString plainText, const QString& password, int passwordLength, QObject* sender);

struct Decryption
{
    QString refusal;              // why the run did not start: nothing has changed
    bool passwordMatches = false; // the first line begins with the password
    QString decoded;              // the decoded lines when it does, joined with line feeds
};

// Decrypts the text with the password: checks the alphabet in force, loads the settings record,
// assigns the alphabet, and decodes every line when the first one begins with the password.
Decryption decrypt(const QString& encodedText, const QString& password, QObject* sender);

} // namespace runs
