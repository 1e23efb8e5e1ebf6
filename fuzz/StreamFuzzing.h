/*
 * Feeds a text through codec::StreamEncryptor or StreamDecryptor in pieces whose sizes come from
 * the fuzzer, and captures the result as an Outcome. encrypt and decrypt each build a StringSink
 * and a run writing into it; feedInPieces calls feed until the text is used up or feed returns
 * false, then finish, and copies the sink's bytes and any problem, and decrypt adds check().
 * Outcomes compare with ==, so a target can split one text in two ways and require equal results.
 */
#pragma once

#include "FuzzInput.h"

#include "codec/StreamRuns.h"

#include <string>
#include <vector>

// What the streaming fuzz targets share: a sink that keeps everything, and feeding a text in
// pieces whose sizes come from the fuzzer.
namespace fuzzing {

class StringSink : public codec::ByteSink
{
public:
    void write(const char* data, std::size_t size) override { bytes.append(data, size); }
    std::string bytes;
};

// Piece sizes from the fuzzer's bytes: 1 to 256, or whole for a zero.
inline std::vector<std::size_t> pieceSizes(Input& input, std::size_t count)
{
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = input.byte();
        // Zero becomes the largest size_t, which the std::min in feedInPieces cuts to the rest of
        // the text: bytes 3 and 0 mean three bytes, then everything left.
        sizes.push_back(size == 0 ? std::size_t(-1) : size);
    }
    return sizes;
}

// What a run made of a text: its output, its problem, its check.
struct Outcome
{
    bool finished = false;
    std::string output;
    bool problem = false;
    codec::TextProblem where;
    int check = -1;

    bool operator==(const Outcome& other) const
    {
        // where is compared only when a problem was recorded, since otherwise it holds its
        // default.
        return finished == other.finished && output == other.output && problem == other.problem &&
               (!problem ||
                (where.kind == other.where.kind && where.line == other.where.line &&
                 where.column == other.where.column && where.character == other.where.character)) &&
               check == other.check;
    }
};

template <class Run>
Outcome feedInPieces(Run& run, StringSink& sink, const std::string& text,
                     const std::vector<std::size_t>& sizes)
{
    Outcome outcome;
    bool going = true;
    std::size_t at = 0;
    // Feeding stops at the first feed that returns false; an empty text calls no feed, only
    // finish.
    for (std::size_t i = 0; going && at < text.size(); ++i) {
        const std::size_t size =
            std::min(text.size() - at, sizes.empty() ? text.size() : sizes[i % sizes.size()]);
        going = run.feed(text.data() + at, size);
        at += size;
    }
    // finish is skipped once a feed has failed.
    outcome.finished = going && run.finish();
    outcome.output = sink.bytes;
    if (run.problem()) {
        outcome.problem = true;
        outcome.where = *run.problem();
    }
    return outcome;
}

inline Outcome encrypt(std::u16string_view prefix, std::u16string_view alphabet,
                       const std::string& text, const std::vector<std::size_t>& sizes,
                       const codec::StreamKernels& kernels)
{
    StringSink sink;
    codec::StreamEncryptor run(prefix, alphabet, sink, kernels);
    return feedInPieces(run, sink, text, sizes);
}

inline Outcome decrypt(std::u16string_view password, std::u16string_view alphabet,
                       const std::string& text, const std::vector<std::size_t>& sizes,
                       const codec::StreamKernels& kernels)
{
    StringSink sink;
    codec::StreamDecryptor run(password, alphabet, sink, kernels);
    Outcome outcome = feedInPieces(run, sink, text, sizes);
    // Stored as an int so == covers it; encrypt runs keep the default -1.
    outcome.check = static_cast<int>(run.check());
    return outcome;
}

} // namespace fuzzing
