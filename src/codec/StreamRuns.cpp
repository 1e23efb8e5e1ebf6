/*
 * Turns a text that arrives in UTF-8 pieces into encoded lines and back, in memory that does not
 * grow with the text. A Utf8Lines reader narrows each piece to Latin-1, splits and trims it into
 * lines, and hands the parts to a handler: EncryptLines or DecryptLines. Each handler writes
 * through an OutputBuffer to the caller's ByteSink. Encryption carries an unfinished group of
 * three characters from one piece to the next, while decryption carries an unfinished group of
 * four symbols and matches the first decoded characters against the password before it writes
 * anything. The public classes keep the handler and its reader together in an Impl.
 */
#include "codec/StreamRuns.h"

#include "codec/Groups.h"
#include "codec/HeldBlanks.h"
#include "codec/LineCodec.h"
#include "codec/Utf8Lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace codec {
namespace {

using streaming::Utf8Lines;

// Output gathered into large writes.
class OutputBuffer
{
public:
    // The buffer holds four reservations, 262144 bytes, so it reaches the sink in large writes.
    explicit OutputBuffer(ByteSink& sink)
        : m_sink(sink), m_buffer(std::make_unique_for_overwrite<std::uint8_t[]>(Capacity))
    {
    }

    // Room for `size` bytes (at most MaxReserve), to be followed by commit().
    std::uint8_t* reserve(std::size_t size)
    {
        // Flushing empties the whole buffer, so a reservation of at most MaxReserve always fits
        // afterwards. For example, with 200000 bytes used, a request for 65536 finds only 62144
        // free, so it flushes and starts again at 0.
        if (Capacity - m_used < size)
            flush();
        return m_buffer.get() + m_used;
    }
    // `size` must not exceed what the last reserve() asked for, or m_used passes Capacity.
    void commit(std::size_t size) { m_used += size; }
    void put(std::uint8_t c)
    {
        *reserve(1) = c;
        commit(1);
    }
    void flush()
    {
        // Resetting m_used after the write lets the same memory take the next reservations.
        if (m_used > 0)
            m_sink.write(reinterpret_cast<const char*>(m_buffer.get()), m_used);
        m_used = 0;
    }

    static constexpr std::size_t MaxReserve = 64 * 1024;

private:
    static constexpr std::size_t Capacity = 4 * MaxReserve;
    ByteSink& m_sink;
    std::unique_ptr<std::uint8_t[]> m_buffer; // not zeroed: only what is written is read
    std::size_t m_used = 0;
};

// How many groups one step of the kernels takes: its output fits one reservation.
constexpr std::size_t GroupsPerStep = 4096;

// Each UTF-16 unit becomes one byte, its low eight bits.
std::string latin1Of(std::u16string_view text)
{
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](char16_t c) { return static_cast<char>(c & 0xFF); });
    return bytes;
}

// Throws unless there are exactly AlphabetLength units and each one is at most 0xFF.
void checkAlphabet(std::u16string_view alphabet)
{
    if (alphabet.size() != AlphabetLength ||
        std::any_of(alphabet.begin(), alphabet.end(), [](char16_t c) { return c > 0xFF; }))
        throw std::invalid_argument("the streaming runs take an alphabet of 65 Latin-1 symbols");
}

// A symbol's value as it is, for a value already looked up.
int asValue(int value)
{
    // Used as the ValueOf for group() when the symbols were already turned into values by
    // m_values, as m_vals holds them.
    return value;
}

// The encryption side: trimmed lines into encoded lines.
class EncryptLines
{
public:
    // The symbols are kept as Latin-1 bytes. m_ascii records whether each one is also a single
    // UTF-8 byte, so that encoded symbols can be copied to the output without conversion.
    EncryptLines(std::u16string_view prefix, std::u16string_view alphabet, ByteSink& sink,
                 const StreamKernels& kernels, BlankOverflow* overflow)
        : m_out(sink), m_kernels(kernels), m_prefix(latin1Of(prefix)), m_held(overflow)
    {
        checkAlphabet(alphabet);
        for (std::size_t i = 0; i < AlphabetLength; ++i)
            m_symbols[i] = static_cast<std::uint8_t>(alphabet[i]);
        m_ascii = std::all_of(m_symbols.begin(), m_symbols.end(),
                              [](std::uint8_t c) { return c < 0x80; });
        // The scratch holds one step's symbols, four per group, before they become UTF-8.
        if (!m_ascii)
            m_scratch.resize(4 * GroupsPerStep);
    }

    void beginLine()
    {
        // The prefix goes in front of the first line only. Its last one or two characters stay in
        // m_group and join the line's first characters, so the prefix and the line encode as one
        // run of groups.
        if (m_line == 0)
            encode(reinterpret_cast<const std::uint8_t*>(m_prefix.data()), m_prefix.size());
    }

    bool content(const std::uint8_t* p, std::size_t n)
    {
        // Blanks held before this content lie inside the line, so they are encoded ahead of it.
        // Blanks never followed by content are dropped by endLine().
        if (!m_held.empty()) {
            m_held.replay([this](const std::uint8_t* bytes, std::size_t n) { encode(bytes, n); });
            m_held.clear();
        }
        encode(p, n);
        return true;
    }

    void blanks(const std::uint8_t* p, std::size_t n) { m_held.add(p, n); }

    bool wholeLine(const std::uint8_t* p, std::size_t n)
    {
        beginLine();
        // An empty line skips content(), but endLine() still writes its tail and line feed.
        return (n == 0 || content(p, n)) && endLine();
    }

    bool endLine()
    {
        // Blanks still held at the end of a line were trailing blanks, so they are dropped.
        m_held.clear();
        // encodeTail turns the one or two waiting characters into four symbols. The reservation
        // allows two UTF-8 bytes per symbol plus the kernel's margin.
        if (m_groupSize > 0) {
            std::uint8_t symbols[4];
            groups::encodeTail(m_group, m_groupSize, m_symbols.data(), symbols);
            std::uint8_t* out = m_out.reserve(2 * 4 + KernelMargin);
            if (m_ascii) {
                std::memcpy(out, symbols, 4);
                m_out.commit(4);
            } else {
                m_out.commit(m_kernels.latin1ToUtf8(symbols, 4, out));
            }
            m_groupSize = 0;
        }
        m_out.put('\n');
        // m_line counts the lines written; it stays 0 until the first line ends, which keeps the
        // prefix to that line.
        ++m_line;
        return true;
    }

    bool wholeLines(const std::uint8_t* text, const LineSpan* lines, std::size_t count)
    {
        const LineSpan* const end = lines + count;
        while (lines != end) {
            // The first line carries the prefix; symbols above 0x7F are two bytes of UTF-8.
            if (m_line == 0 || !m_ascii) {
                if (!wholeLine(text + lines->begin, lines->end - lines->begin))
                    return false;
                ++lines;
                continue;
            }
            // As many lines as one reservation holds, straight into the output: the lines lie in
            // order in the text, so the characters from the first one's begin to the last one's
            // end bound their encoded length.
            std::size_t take = std::size_t(end - lines);
            // The span from the first line's begin to the last line's end also covers the breaks
            // and trimmed blanks between the lines. Its encoded length, plus four bytes per line,
            // is therefore an upper bound.
            const auto bound = [&](std::size_t n) {
                return encodedLength(lines[n - 1].end - lines[0].begin) + 4 * n;
            };
            // Halving until the bound fits: with 1000 lines bounded at 70000 bytes, 500 lines are
            // tried next, and so on.
            while (take > 0 && bound(take) + LineMargin > OutputBuffer::MaxReserve)
                take /= 2;
            if (take == 0) { // a line longer than a reservation
                // wholeLine() goes through encode(), which splits a line of any length into steps.
                if (!wholeLine(text + lines->begin, lines->end - lines->begin))
                    return false;
                ++lines;
                continue;
            }
            const LineSpan* const last = lines + take;
            std::uint8_t* out = m_out.reserve(bound(take) + LineMargin);
            m_out.commit(m_kernels.encodeLines(text, lines, std::size_t(last - lines),
                                               m_symbols.data(), out));
            // The kernel writes the lines' breaks itself, so only the count moves on here.
            m_line += std::size_t(last - lines);
            lines = last;
        }
        return true;
    }

    bool finish()
    {
        // Utf8Lines ends any open line before calling finish(), so only a flush is left.
        m_out.flush();
        return true;
    }

private:
    void encode(const std::uint8_t* p, std::size_t n)
    {
        // A group begun by the piece before.
        if (m_groupSize == 1 && n > 0) {
            m_group[1] = *p++;
            --n;
            m_groupSize = 2;
        }
        if (m_groupSize == 2 && n > 0) {
            m_group[2] = *p++;
            --n;
            encodeWhole(m_group, 1);
            m_groupSize = 0;
        }
        std::size_t groups = n / 3;
        while (groups > 0) {
            // A step of at most 4096 groups writes at most 16384 symbols, which keeps a
            // reservation within MaxReserve even at two UTF-8 bytes per symbol.
            const std::size_t step = std::min(groups, GroupsPerStep);
            encodeWhole(p, step);
            p += 3 * step;
            n -= 3 * step;
            groups -= step;
        }
        // Fewer than three left, and the group is empty whenever any are.
        if (n > 0) {
            m_group[0] = p[0];
            if (n > 1)
                m_group[1] = p[1];
            m_groupSize = n;
        }
    }

    // Whole groups, at most GroupsPerStep.
    void encodeWhole(const std::uint8_t* p, std::size_t groups)
    {
        // In the ASCII case the kernel writes straight into the output at four bytes per group.
        // Otherwise it writes into the scratch first, and the conversion to UTF-8 reserves up to
        // eight bytes per group.
        if (m_ascii) {
            std::uint8_t* out = m_out.reserve(4 * groups);
            m_kernels.encodeGroups(p, groups, m_symbols.data(), out);
            m_out.commit(4 * groups);
        } else {
            m_kernels.encodeGroups(p, groups, m_symbols.data(), m_scratch.data());
            std::uint8_t* out = m_out.reserve(8 * groups + KernelMargin);
            m_out.commit(m_kernels.latin1ToUtf8(m_scratch.data(), 4 * groups, out));
        }
    }

    OutputBuffer m_out;
    const StreamKernels& m_kernels;
    std::string m_prefix; // Latin-1
    std::array<std::uint8_t, AlphabetLength> m_symbols{};
    bool m_ascii = true;
    std::vector<std::uint8_t> m_scratch;
    // m_group keeps up to two characters of a group unfinished at the end of a piece, and
    // m_groupSize counts them (0 to 2).
    std::uint8_t m_group[3] = {};
    std::size_t m_groupSize = 0;
    HeldBlanks m_held;
    std::uint64_t m_line = 0;
};

// The decryption side: trimmed encoded lines into decoded lines, behind the password check.
class DecryptLines
{
public:
    // An empty password, or one with a character above U+00FF, fails the check at once, so no
    // input can pass it.
    DecryptLines(std::u16string_view password, std::u16string_view alphabet, ByteSink& sink,
                 const StreamKernels& kernels)
        : m_out(sink), m_kernels(kernels), m_decoded(DecodedCapacity + LineMargin)
    {
        checkAlphabet(alphabet);
        groups::fillValueTable(alphabet, m_values.data());
        // A password character above U+00FF matches no decoded character.
        for (const char16_t c : password)
            m_password.push_back(c <= 0xFF ? static_cast<char>(c) : '\0');
        const bool fits =
            std::none_of(password.begin(), password.end(), [](char16_t c) { return c > 0xFF; });
        if (password.empty() || !fits)
            m_check = StreamDecryptor::Check::Failed;
    }

    StreamDecryptor::Check check() const { return m_check; }

    // Nothing is put in front of a decoded line.
    void beginLine() {}

    bool content(const std::uint8_t* p, std::size_t n)
    {
        if (m_check == StreamDecryptor::Check::Failed)
            return false;
        // Blanks inside a line are foreign symbols, each of value 0, as a space is.
        static const std::array<std::uint8_t, 4096> spaces = [] {
            std::array<std::uint8_t, 4096> s;
            s.fill(' ');
            return s;
        }();
        while (m_heldBlanks > 0) {
            const std::size_t step =
                m_heldBlanks < spaces.size() ? std::size_t(m_heldBlanks) : spaces.size();
            if (!decode(spaces.data(), step))
                return false;
            m_heldBlanks -= step;
        }
        return decode(p, n);
    }

    // Keeping just the count, not the bytes, keeps memory fixed however many blanks a line holds.
    void blanks(const std::uint8_t*, std::size_t n) { m_heldBlanks += n; }

    bool endLine()
    {
        m_heldBlanks = 0;
        // The short last group of the line.
        if (!group(m_vals, static_cast<std::size_t>(m_count), asValue))
            return false;
        m_count = 0;
        // Passed is set only once every password character has matched. A first line that ends
        // still Pending decoded fewer characters than the password has.
        if (m_check != StreamDecryptor::Check::Passed) {
            m_check = StreamDecryptor::Check::Failed; // the first line is shorter than the password
            return false;
        }
        m_out.put('\n');
        return true;
    }

    bool wholeLines(const std::uint8_t* text, const LineSpan* lines, std::size_t count)
    {
        const LineSpan* const end = lines + count;
        while (lines != end) {
            // The password check reads the first line as it comes.
            if (m_check != StreamDecryptor::Check::Passed) {
                const std::size_t n = lines->end - lines->begin;
                if (!((n == 0 || content(text + lines->begin, n)) && endLine()))
                    return false;
                ++lines;
                continue;
            }
            // As many lines as the decoded characters' room holds; then all of them into UTF-8,
            // straight into the output. The lines lie in order in the text, so the characters
            // from the first one's begin to the last one's end bound their decoded length.
            std::size_t take = std::size_t(end - lines);
            const auto bound = [&](std::size_t n) {
                return decodedLengthBound(lines[n - 1].end - lines[0].begin) + 4 * n;
            };
            // No LineMargin is added here, since m_decoded already has LineMargin bytes beyond
            // DecodedCapacity.
            while (take > 0 && bound(take) > DecodedCapacity)
                take /= 2;
            const LineSpan* const last = lines + take;
            if (last == lines) { // a line longer than the room
                const std::size_t n = lines->end - lines->begin;
                if (!(content(text + lines->begin, n) && endLine()))
                    return false;
                ++lines;
                continue;
            }
            // The kernel decodes the lines, breaks included, into at most DecodedCapacity
            // characters, so 2 * k + KernelMargin stays within a reservation.
            const std::size_t k = m_kernels.decodeLines(text, lines, std::size_t(last - lines),
                                                        m_values.data(), m_decoded.data());
            std::uint8_t* out = m_out.reserve(2 * k + KernelMargin);
            m_out.commit(m_kernels.latin1ToUtf8(m_decoded.data(), k, out));
            lines = last;
        }
        return true;
    }

    bool finish()
    {
        if (m_check != StreamDecryptor::Check::Passed) {
            m_check = StreamDecryptor::Check::Failed;
            return false;
        }
        m_out.flush();
        return true;
    }

private:
    // Decoded characters of whole lines, before they become UTF-8.
    static constexpr std::size_t DecodedCapacity = 16 * 1024;

    bool decode(const std::uint8_t* p, std::size_t n)
    {
        // This first completes a group begun by an earlier piece, one symbol at a time, using the
        // values kept in m_vals.
        while (m_count > 0 && n > 0) {
            m_vals[m_count++] = m_values[*p++];
            --n;
            if (m_count == 4) {
                m_count = 0;
                if (!group(m_vals, 4, asValue))
                    return false;
            }
        }
        while (n >= 4) {
            // At most 4096 groups give at most 12288 characters, which fits m_decoded.
            const std::size_t step = std::min(n / 4, GroupsPerStep);
            const std::size_t done =
                m_kernels.decodeGroups(p, step, m_values.data(), m_decoded.data());
            // `done` counts the groups before the first one with a pad symbol. Example: a step of
            // 10 with done 6 emits 18 characters, then the table path decodes the seventh group,
            // and the loop goes on with the rest.
            if (done > 0 && !emit(m_decoded.data(), 3 * done))
                return false;
            p += 4 * done;
            n -= 4 * done;
            if (done < step) { // a group with a pad symbol
                if (!group(p, 4, groups::ByTable{m_values.data()}))
                    return false;
                p += 4;
                n -= 4;
            }
        }
        // At most three symbols are left; they wait in m_vals for the next piece or for endLine().
        for (; n > 0; --n)
            m_vals[m_count++] = m_values[*p++];
        return true;
    }

    // The group of `count` symbols (or values) at `in`, by the codec's rules; its characters go
    // to emit().
    template <class Symbol, class ValueOf>
    bool group(const Symbol* in, std::size_t count, const ValueOf& valueOf)
    {
        std::uint8_t chars[3];
        return emit(chars, groups::decodeGroupAt(in, count, valueOf, chars));
    }

    // Decoded characters: the first line's begin goes to the password check, the rest out.
    bool emit(const std::uint8_t* chars, std::size_t n)
    {
        // While Pending, the characters are compared with the rest of the password and nothing is
        // written. Example: with a five-character password and groups of three, the first group
        // matches three, the second matches two, and its third character is the first one written
        // out.
        if (m_check != StreamDecryptor::Check::Passed) {
            if (m_check == StreamDecryptor::Check::Failed)
                return false;
            const std::size_t k = std::min(n, m_password.size() - m_matched);
            if (std::memcmp(chars, m_password.data() + m_matched, k) != 0) {
                m_check = StreamDecryptor::Check::Failed;
                return false;
            }
            m_matched += k;
            chars += k;
            n -= k;
            if (m_matched < m_password.size())
                return true;
            m_check = StreamDecryptor::Check::Passed;
        }
        while (n > 0) {
            // Steps of at most MaxReserve / 2 - KernelMargin characters keep two bytes per
            // character, plus the margin, within one reservation.
            const std::size_t step = std::min(n, OutputBuffer::MaxReserve / 2 - KernelMargin);
            std::uint8_t* out = m_out.reserve(2 * step + KernelMargin);
            m_out.commit(m_kernels.latin1ToUtf8(chars, step, out));
            chars += step;
            n -= step;
        }
        return true;
    }

    OutputBuffer m_out;
    const StreamKernels& m_kernels;
    // m_values maps each byte to its symbol value.
    std::array<std::uint8_t, 256> m_values{};
    std::string m_password; // Latin-1
    std::size_t m_matched = 0;
    StreamDecryptor::Check m_check = StreamDecryptor::Check::Pending;
    std::vector<std::uint8_t> m_decoded;
    // m_vals and m_count hold a group's values carried between pieces.
    int m_vals[4] = {};
    int m_count = 0;
    std::uint64_t m_heldBlanks = 0;
};

} // namespace

class StreamEncryptor::Impl
{
public:
    Impl(std::u16string_view prefix, std::u16string_view alphabet, ByteSink& sink,
         const StreamKernels& kernels, BlankOverflow* overflow)
        : lines(prefix, alphabet, sink, kernels, overflow), reader(lines, kernels)
    {
    }
    // `lines` is declared before `reader`, so it is constructed first; the reader's constructor
    // takes a reference to it.
    EncryptLines lines;
    Utf8Lines<EncryptLines> reader;
};

StreamEncryptor::StreamEncryptor(std::u16string_view prefix, std::u16string_view alphabet,
                                 ByteSink& sink, const StreamKernels& kernels,
                                 BlankOverflow* overflow)
    : m_impl(std::make_unique<Impl>(prefix, alphabet, sink, kernels, overflow))
{
}

// Defaulted here, where Impl is complete, as std::unique_ptr needs in order to destroy it.
StreamEncryptor::~StreamEncryptor() = default;

bool StreamEncryptor::feed(const char* data, std::size_t size)
{
    // The reader reads the bytes as unsigned and sends each line's parts to the encrypting
    // handler.
    return m_impl->reader.feed(reinterpret_cast<const std::uint8_t*>(data), size);
}

bool StreamEncryptor::finish()
{
    return m_impl->reader.finish();
}

const std::optional<TextProblem>& StreamEncryptor::problem() const
{
    return m_impl->reader.problem();
}

std::uint64_t StreamEncryptor::lines() const
{
    // The reader counts lines as it meets them, including those handed over whole.
    return m_impl->reader.lines();
}

class StreamDecryptor::Impl
{
public:
    Impl(std::u16string_view password, std::u16string_view alphabet, ByteSink& sink,
         const StreamKernels& kernels)
        : lines(password, alphabet, sink, kernels), reader(lines, kernels)
    {
    }
    // `lines` comes before `reader` for the same reason as in the encryptor's Impl.
    DecryptLines lines;
    Utf8Lines<DecryptLines> reader;
};

StreamDecryptor::StreamDecryptor(std::u16string_view password, std::u16string_view alphabet,
                                 ByteSink& sink, const StreamKernels& kernels)
    : m_impl(std::make_unique<Impl>(password, alphabet, sink, kernels))
{
}

StreamDecryptor::~StreamDecryptor() = default;

bool StreamDecryptor::feed(const char* data, std::size_t size)
{
    return m_impl->reader.feed(reinterpret_cast<const std::uint8_t*>(data), size);
}

bool StreamDecryptor::finish()
{
    return m_impl->reader.finish();
}

StreamDecryptor::Check StreamDecryptor::check() const
{
    // The check state lives in the decrypting handler, not in the reader.
    return m_impl->lines.check();
}

const std::optional<TextProblem>& StreamDecryptor::problem() const
{
    return m_impl->reader.problem();
}

std::uint64_t StreamDecryptor::lines() const
{
    return m_impl->reader.lines();
}

} // namespace codec
