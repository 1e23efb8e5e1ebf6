#pragma once

#include "codec/Groups.h"
#include "codec/StreamKernels.h"
#include "codec/StreamRuns.h"

#include <cstring>
#include <memory>
#include <optional>

// The reading side shared by the two streaming runs: UTF-8 pieces become Latin-1 characters, the
// characters become trimmed lines. One vector loop narrows the characters and notes where the line
// breaks fall, so that no line is searched for again. A Handler gets each line's parts:
//   void beginLine();                              a line starts (even an empty one)
//   bool content(const std::uint8_t*, size_t);     characters ending in a non-blank one
//   void blanks(const std::uint8_t*, size_t);      blanks that may turn out to end the line
//   bool endLine();                                the line ends; its held blanks are dropped
//   bool wholeLines(const std::uint8_t* text, const LineSpan*, size_t count);
//                                                  lines read in one piece, already trimmed, in
//                                                  order: each as beginLine(), content() and
//                                                  endLine()
//   bool finish();                                 the text ends
// Leading blanks never reach the handler. A handler returns false to stop the run.
namespace codec::streaming {

inline constexpr std::uint8_t Blank = 0x20; // this and every character below it

template <class Handler> class Utf8Lines
{
public:
    Utf8Lines(Handler& handler, const StreamKernels& kernels)
        : m_handler(handler), m_kernels(kernels),
          m_latin1(std::make_unique_for_overwrite<std::uint8_t[]>(PieceSize + LineMargin)),
          m_breaks(std::make_unique_for_overwrite<std::uint32_t[]>(PieceSize)),
          m_spans(std::make_unique_for_overwrite<LineSpan[]>(MaxSpans))
    {
    }

    bool feed(const std::uint8_t* data, std::size_t size)
    {
        if (m_stopped)
            return false;
        if (m_pendingSize > 0 && size > 0) {
            const std::size_t used = completePending(data, size);
            data += used;
            size -= used;
        }
        while (!m_stopped && size > 0) {
            const std::size_t piece = size < PieceSize ? size : PieceSize;
            const StreamKernels::Narrowed narrowed =
                m_kernels.utf8ToLatin1(data, piece, m_latin1.get(), m_breaks.get());
            if (narrowed.written > 0 &&
                !lines(m_latin1.get(), narrowed.written, m_breaks.get(), narrowed.breaks))
                break;
            data += narrowed.taken;
            size -= narrowed.taken;
            if (narrowed.taken == piece)
                continue;
            // A character the fast loop left: read it with the whole rest of the input in view.
            const Character c = decode(data, size);
            if (c.kind == Character::Incomplete) {
                std::memcpy(m_pending, data, size);
                m_pendingSize = size;
                break;
            }
            take(c);
            data += c.length;
            size -= c.length;
        }
        return !m_stopped;
    }

    bool finish()
    {
        if (m_stopped)
            return false;
        if (m_pendingSize > 0)
            return stopAt(TextProblem::Kind::InvalidUtf8);
        if (m_lineOpen && !endLine())
            return false;
        m_stopped = !m_handler.finish();
        return !m_stopped;
    }

    const std::optional<TextProblem>& problem() const { return m_problem; }
    std::uint64_t lines() const { return m_lines; }

private:
    static constexpr std::size_t PieceSize = 64 * 1024;
    static constexpr std::size_t MaxSpans = 1024; // whole lines handed over at once

    struct Character
    {
        enum Kind { Valid, Invalid, Incomplete } kind;
        char32_t value;
        std::size_t length;
    };

    // One UTF-8 character at the start of `p`, strictly: no overlong forms, no surrogates,
    // nothing above U+10FFFF.
    static Character decode(const std::uint8_t* p, std::size_t size)
    {
        const std::uint8_t lead = p[0];
        if (lead < 0x80)
            return {Character::Valid, lead, 1};
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {Character::Invalid, 0, 1};
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (k >= size)
                return {Character::Incomplete, 0, 0};
            const std::uint8_t b = p[k];
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
                return {Character::Invalid, 0, 1};
            value = (value << 6) | (b & 0x3F);
        }
        return {Character::Valid, value, length};
    }

    // The rest of a character begun in an earlier piece; returns the bytes of `data` it used.
    std::size_t completePending(const std::uint8_t* data, std::size_t size)
    {
        std::uint8_t joined[8];
        std::memcpy(joined, m_pending, m_pendingSize);
        const std::size_t more = size < 4 ? size : 4;
        std::memcpy(joined + m_pendingSize, data, more);
        const Character c = decode(joined, m_pendingSize + more);
        if (c.kind == Character::Incomplete) {
            std::memcpy(m_pending + m_pendingSize, data, size); // less than a character in all
            m_pendingSize += size;
            return size;
        }
        const std::size_t used = c.length > m_pendingSize ? c.length - m_pendingSize : 0;
        m_pendingSize = 0;
        take(c);
        return c.kind == Character::Invalid ? 0 : used;
    }

    // A character from the careful path: one the lines take, or the problem that stops the run.
    void take(const Character& c)
    {
        if (c.kind == Character::Invalid) {
            stopAt(TextProblem::Kind::InvalidUtf8);
        } else if (c.value == 0) {
            stopAt(TextProblem::Kind::NulCharacter);
        } else if (c.value == 0xFEFF && m_atStart) {
            m_atStart = false; // the byte order mark: no character of the text
        } else if (c.value > 0xFF) {
            stopAt(TextProblem::Kind::Uncarriable, c.value);
        } else {
            // In the buffer of the narrowed characters, which the line kernels may read beyond.
            m_latin1[0] = static_cast<std::uint8_t>(c.value);
            const std::uint32_t at = 0;
            lines(m_latin1.get(), 1, &at, m_latin1[0] == '\n' || m_latin1[0] == '\r' ? 1 : 0);
        }
    }

    bool stopAt(TextProblem::Kind kind, char32_t character = 0)
    {
        m_problem = TextProblem{kind, m_line, m_column + 1, character};
        m_stopped = true;
        return false;
    }

    // Latin-1 characters into lines; `breaks` holds the places of the `count` line feeds and
    // carriage returns among them.
    bool lines(const std::uint8_t* p, std::size_t n, const std::uint32_t* breaks, std::size_t count)
    {
        m_atStart = false;
        std::size_t at = 0;
        std::size_t next = 0; // the next break
        std::size_t spans = 0;
        while (at < n) {
            if (m_afterCr) {
                m_afterCr = false;
                if (p[at] == '\n') {
                    ++at;
                    ++next;
                    continue;
                }
            }
            if (next == count) { // the rest belongs to a line that goes on in the next piece
                if (!handOver(p, spans) || !segment(p + at, n - at))
                    return false;
                return true;
            }
            // The common case: whole lines in view, gathered by a loop of their own.
            if (!m_lineOpen) {
                const std::size_t first = next;
                for (;;) {
                    const std::size_t whole = gatherWholeLines(
                        p, n, breaks, count, at, next, m_spans.get() + spans, MaxSpans - spans);
                    spans += whole;
                    m_lines += whole;
                    m_line += whole;
                    if (spans < MaxSpans || !handOver(p, spans))
                        break;
                }
                if (m_stopped)
                    return false;
                if (next != first)
                    continue;
            }
            const std::size_t end = breaks[next++];
            if (!handOver(p, spans) || (end > at && !segment(p + at, end - at)))
                return false;
            if (!m_lineOpen) {
                m_lineOpen = true;
                ++m_lines;
                m_handler.beginLine();
            }
            if (!endLine())
                return false;
            ++m_line;
            m_column = 0;
            m_afterCr = p[end] == '\r';
            at = end + 1;
        }
        return handOver(p, spans);
    }

    // Whole lines from the break `next` on, each ended by a line feed or by a carriage return whose
    // next character is in view (which tells whether a line feed goes with it): their trimmed
    // spans, up to `room` of them, moving `at` and `next` past them. Returns how many. A function
    // of its own, so that the compiler keeps its loop in registers.
    [[gnu::noinline]] static std::size_t gatherWholeLines(const std::uint8_t* p, std::size_t n,
                                                          const std::uint32_t* breaks,
                                                          std::size_t count, std::size_t& at,
                                                          std::size_t& next, LineSpan* spans,
                                                          std::size_t room)
    {
        std::size_t i = next;
        std::size_t from = at;
        std::size_t gathered = 0;
        for (; i < count && gathered < room; ++gathered) {
            const std::size_t end = breaks[i];
            if (p[end] != '\n' && end + 1 == n)
                break;
            const std::uint8_t* begin = p + from;
            const std::uint8_t* last = p + end;
            while (begin < last && *begin <= Blank)
                ++begin;
            while (last > begin && last[-1] <= Blank)
                --last;
            spans[gathered] = {static_cast<std::uint32_t>(begin - p),
                               static_cast<std::uint32_t>(last - p)};
            from = end + 1;
            ++i;
            if (p[end] == '\r' && p[from] == '\n') { // CR LF: the line feed is the next break
                ++from;
                ++i;
            }
        }
        at = from;
        next = i;
        return gathered;
    }

    // The whole lines gathered so far go to the handler.
    bool handOver(const std::uint8_t* p, std::size_t& spans)
    {
        const std::size_t count = spans;
        spans = 0;
        return count == 0 || m_handler.wholeLines(p, m_spans.get(), count) || stop();
    }

    // Characters of one line without a break among them.
    bool segment(const std::uint8_t* p, std::size_t k)
    {
        if (!m_lineOpen) {
            m_lineOpen = true;
            ++m_lines;
            m_handler.beginLine();
        }
        m_column += k;
        const std::uint8_t* begin = p;
        const std::uint8_t* const end = p + k;
        if (m_atLineStart) {
            while (begin < end && *begin <= Blank)
                ++begin;
            if (begin == end)
                return true;
            m_atLineStart = false;
        }
        const std::uint8_t* last = end;
        while (last > begin && last[-1] <= Blank)
            --last;
        if (last > begin && !m_handler.content(begin, static_cast<std::size_t>(last - begin)))
            return stop();
        if (last < end)
            m_handler.blanks(last, static_cast<std::size_t>(end - last));
        return true;
    }

    bool endLine()
    {
        m_lineOpen = false;
        m_atLineStart = true;
        return m_handler.endLine() || stop();
    }

    bool stop()
    {
        m_stopped = true;
        return false;
    }

    Handler& m_handler;
    const StreamKernels& m_kernels;
    std::unique_ptr<std::uint8_t[]> m_latin1; // not zeroed: only what is written is read
    std::unique_ptr<std::uint32_t[]> m_breaks;
    std::unique_ptr<LineSpan[]> m_spans;
    std::uint8_t m_pending[4] = {};
    std::size_t m_pendingSize = 0;
    bool m_atStart = true;
    bool m_stopped = false;
    std::optional<TextProblem> m_problem;

    bool m_lineOpen = false;
    bool m_atLineStart = true;
    bool m_afterCr = false;
    std::uint64_t m_line = 1;   // the line being read, for problems
    std::uint64_t m_column = 0; // characters of it read
    std::uint64_t m_lines = 0;
};

} // namespace codec::streaming
