#include "controls/TextPieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace controls::pieces {
namespace {

// The paragraph format's mark of a piece that continues the line before it.
constexpr int ContinuesLineProperty = QTextFormat::UserProperty + 1;
// The note in a paragraph's user state that its line goes on in the next paragraph.
constexpr int LineGoesOn = 1;

int lengthOf(const QTextBlock& block)
{
    return block.length() - 1; // without its paragraph break
}

QTextBlockFormat marked(QTextBlockFormat format, bool continues)
{
    if (continues)
        format.setProperty(ContinuesLineProperty, true);
    else
        format.clearProperty(ContinuesLineProperty);
    return format;
}

// What a paragraph needs, looked at alone.
enum class Step { None, Cut, JoinWithPrevious, JoinWithNext };

Step stepFor(const QTextBlock& block)
{
    const int length = lengthOf(block);
    if (length > 2 * Length)
        return Step::Cut;
    if (continuesLine(block) && (length == 0 || lengthOf(block.previous()) + length <= Length))
        return Step::JoinWithPrevious;
    if (length == 0 && continuesLine(block.next()))
        return Step::JoinWithNext;
    return Step::None;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Where to cut a line's characters near `target`, behind `lowest`: after a blank within the last
// quarter of a piece before the target, or else at the target, moved back so that a character
// stays whole (a surrogate pair, a letter with its combining marks).
qsizetype cutNear(QStringView text, qsizetype target, qsizetype lowest)
{
    for (qsizetype at = target; at > std::max(lowest + 1, target - Length / 4); --at) {
        if (isBlank(text[at - 1]))
            return at;
    }
    qsizetype at = target;
    while (at > lowest + 1 && (text[at].isLowSurrogate() || text[at].isMark()))
        --at;
    return at;
}

// Cuts a paragraph into pieces of about equal length; the first keeps the paragraph's place.
void cut(QTextCursor& cursor, const QTextBlock& block)
{
    const QString text = block.text();
    const qsizetype count = (text.size() + Length - 1) / Length;
    std::vector<qsizetype> cuts;
    qsizetype previous = 0;
    for (qsizetype i = 1; i < count; ++i) {
        previous = cutNear(text, text.size() * i / count, previous);
        cuts.push_back(previous);
    }
    // From the last to the first, so that each cut finds the rest of the paragraph in its place.
    // Each new paragraph continues the line of the one before it.
    const QTextBlockFormat piece = marked(block.blockFormat(), true);
    const int start = block.position();
    for (auto at = cuts.rbegin(); at != cuts.rend(); ++at) {
        cursor.setPosition(start + int(*at));
        cursor.insertBlock(piece);
    }
}

// Removes the paragraph break before a paragraph: the one before it takes its text. (Qt removes
// an empty one instead and keeps the other's format: it gets the empty one's format back.)
void joinWithPrevious(QTextCursor& cursor, const QTextBlock& block)
{
    const QTextBlock previous = block.previous();
    const QTextBlockFormat format = previous.blockFormat();
    const bool empty = lengthOf(previous) == 0;
    cursor.setPosition(block.position() - 1);
    cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (empty)
        cursor.setBlockFormat(format);
}

// Whether the paragraph continues a line by the note of the paragraph before it.
bool continuesByNote(const QTextBlock& block)
{
    return block.previous().isValid() && block.previous().userState() == LineGoesOn;
}

// The paragraph that begins where a removal began, if one does: where Qt may have given it the
// mark of the paragraph that ended the removal.
QTextBlock beganAtRemoval(const QTextDocument& document, int removal)
{
    const QTextBlock block = document.findBlock(removal);
    return block.isValid() && block.position() == removal ? block : QTextBlock();
}

bool markIsWrong(const QTextBlock& block)
{
    return block.isValid() &&
           block.blockFormat().boolProperty(ContinuesLineProperty) != continuesByNote(block);
}

// The paragraph before the one that holds `from`: a join may reach back to it.
QTextBlock firstToLookAt(const QTextDocument& document, int from)
{
    const QTextBlock block = document.findBlock(from);
    return block.previous().isValid() ? block.previous() : block;
}

// Whether paragraphs with this format continue a line; the few formats a document holds are
// looked up once each.
class MarkLookup
{
public:
    bool continues(const QTextBlock& block)
    {
        if (block.blockFormatIndex() != m_index) {
            m_index = block.blockFormatIndex();
            m_continues = block.blockFormat().boolProperty(ContinuesLineProperty);
        }
        return m_continues;
    }

private:
    int m_index = -1;
    bool m_continues = false;
};

} // namespace

bool continuesLine(const QTextBlock& block)
{
    return block.isValid() && block.previous().isValid() &&
           block.blockFormat().boolProperty(ContinuesLineProperty);
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0: // the frame marks, which Qt's insertion turns into paragraph breaks too
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

void insertText(QTextCursor& cursor, QStringView text)
{
    cursor.beginEditBlock();
    const int from = cursor.selectionStart();
    const bool removes = cursor.hasSelection();
    cursor.removeSelectedText();
    qsizetype lineStart = 0;
    for (qsizetype at = 0;; ++at) {
        if (at < text.size() && !isLineBreak(text[at]))
            continue;
        if (at > lineStart)
            cursor.insertText(text.sliced(lineStart, at - lineStart).toString());
        if (at == text.size())
            break;
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
        // The new paragraph starts a line, whatever the one it is cut from continued.
        cursor.insertBlock(marked(cursor.blockFormat(), false));
        lineStart = at + 1;
    }
    order(*cursor.document(), from, cursor.position(), removes ? QList<int>{from} : QList<int>{});
    cursor.endEditBlock();
}

bool needsOrder(const QTextDocument& document, int from, int to, const QList<int>& removals)
{
    for (const int removal : removals) {
        if (markIsWrong(beganAtRemoval(document, removal)))
            return true;
    }
    for (QTextBlock block = firstToLookAt(document, from); block.isValid(); block = block.next()) {
        if (stepFor(block) != Step::None)
            return true;
        if (block.position() > to)
            break;
    }
    return false;
}

void order(QTextDocument& document, int from, int to, const QList<int>& removals)
{
    QTextCursor cursor(&document);
    QTextCursor end(&document); // moves along with the cuts and joins before it
    end.setPosition(std::clamp(to, 0, document.characterCount() - 1));
    cursor.beginEditBlock();
    for (const int removal : removals) {
        const QTextBlock block = beganAtRemoval(document, removal);
        if (markIsWrong(block)) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(marked(block.blockFormat(), continuesByNote(block)));
        }
    }
    QTextBlock block = firstToLookAt(document, from);
    while (block.isValid()) {
        const Step step = stepFor(block);
        if (step == Step::Cut) {
            cut(cursor, block); // the paragraph is now the first piece, looked at again
        } else if (step == Step::JoinWithPrevious) {
            const QTextBlock previous = block.previous();
            joinWithPrevious(cursor, block);
            block = previous;
        } else if (step == Step::JoinWithNext) {
            joinWithPrevious(cursor, block.next());
        } else if (block.position() > end.position()) {
            break;
        } else {
            block = block.next();
        }
    }
    noteContinuations(document, std::min(from, end.position()), end.position());
    cursor.endEditBlock();
}

void noteContinuations(QTextDocument& document, int from, int to)
{
    MarkLookup marks;
    for (QTextBlock block = firstToLookAt(document, from);
         block.isValid() && block.position() <= to; block = block.next()) {
        const QTextBlock next = block.next();
        block.setUserState(next.isValid() && marks.continues(next) ? LineGoesOn : -1);
    }
}

QString text(const QTextDocument& document, int from, int to, Form form)
{
    QTextCursor range(document.firstBlock());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    QString result = range.selectedText();

    // The breaks between pieces, by their place in the result.
    std::vector<qsizetype> pieceBreaks;
    MarkLookup marks;
    for (QTextBlock block = document.findBlock(from).next();
         block.isValid() && block.position() <= to; block = block.next()) {
        if (marks.continues(block))
            pieceBreaks.push_back(block.position() - 1 - from);
    }
    auto nextBreak = pieceBreaks.cbegin();
    qsizetype kept = 0;
    for (qsizetype at = 0; at < result.size(); ++at) {
        if (nextBreak != pieceBreaks.cend() && *nextBreak == at) {
            ++nextBreak;
            continue;
        }
        QChar c = result[at];
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (form == Form::Plain && c == QChar::Nbsp)
            c = u' ';
        else if (form == Form::Plain && (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1))
            c = u'\n';
        result[kept++] = c;
    }
    result.truncate(kept);
    return result;
}

QString text(const QTextDocument& document, Form form)
{
    return text(document, 0, document.characterCount() - 1, form);
}

bool piecesMeetBetween(const QTextDocument& document, int from, int to)
{
    for (QTextBlock block = document.findBlock(from).next();
         block.isValid() && block.position() <= to; block = block.next()) {
        if (continuesLine(block))
            return true;
    }
    return false;
}

int endOfFirstLine(const QTextDocument& document)
{
    QTextBlock block = document.firstBlock();
    while (continuesLine(block.next()))
        block = block.next();
    return block.position() + lengthOf(block);
}

} // namespace controls::pieces
