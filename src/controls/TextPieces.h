#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Long lines kept in pieces. Qt lays out a paragraph of a text document as a whole, and again after
// every change in it: a line of a million characters kept in one paragraph costs seconds for each
// key press, and a processor busy with each blink of the caret. A document kept by these functions
// holds a long line in pieces of a few thousand characters instead, each a paragraph of its own;
// every piece but a line's first continues the line of the paragraph before it (a mark in its
// paragraph format, which the undo history keeps). A piece wraps on its own, so a row can end early
// where a piece ends: after a space wherever the piece can end at one.
//
// Qt removes a paragraph break in two ways: a paragraph that still has text takes in the next
// one, keeping its own format; an emptied one is removed, and the next takes its place with the
// next one's format. In the second way the paragraph at the place of the removal gets the wrong
// mark. So each paragraph also notes whether its line goes on in the next one (its user state,
// which Qt hands on to the paragraph that ends where it ended), and the mark of the paragraph where
// a removal began is set again from the note of the paragraph before it.
namespace controls::pieces {

// Pieces are cut to about this many characters; typing may make one twice as long before it is
// cut again, and pieces that have shrunk are joined again while they stay within it.
inline constexpr int Length = 4096;

// Whether the paragraph continues the line of the paragraph before it.
bool continuesLine(const QTextBlock& block);

// Whether a character ends a line where a text is inserted: the line breaks that Qt turns into
// paragraphs (LF, CR, and CR LF as one; U+2029 and the frame marks U+FDD0, U+FDD1).
bool isLineBreak(QChar c);

// Inserts a text at the cursor, in place of its selection, as one step of the undo history: its
// line breaks as paragraphs that start a line, a long line in pieces. The cursor ends behind it.
void insertText(QTextCursor& cursor, QStringView text);

// Whether the paragraphs around the characters from `from` to `to` need setting in order: a mark
// to set again where a removal began at a paragraph's start (`removals`), a piece grown past twice
// the length, an empty piece, neighbouring pieces that fit into one.
bool needsOrder(const QTextDocument& document, int from, int to, const QList<int>& removals = {});
// Sets them in order, and notes for each whether its line goes on. The text stays as it is.
void order(QTextDocument& document, int from, int to, const QList<int>& removals = {});
// Notes for the paragraphs around the characters from `from` to `to` whether their line goes on,
// after a change that set their marks itself (an undo).
void noteContinuations(QTextDocument& document, int from, int to);

// The characters from `from` to `to` without the breaks between pieces, with a line feed for
// every other paragraph break and for the line separator U+2028.
enum class Form {
    Raw,   // every other character as it stands
    Plain, // also as Qt's plain text gives them: a no-break space as a space
};
QString text(const QTextDocument& document, int from, int to, Form form);
// The same for the whole document.
QString text(const QTextDocument& document, Form form);
// Whether a piece ends between the two positions.
bool piecesMeetBetween(const QTextDocument& document, int from, int to);

// The position at the end of the document's first line.
int endOfFirstLine(const QTextDocument& document);

} // namespace controls::pieces
