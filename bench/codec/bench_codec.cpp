// The window's codec against GNU coreutils base64 on the same bytes: 64 MiB of random Latin-1 text
// in lines of 60 to 120 characters. Our codec encodes and decodes it line by line, as the window's
// runs do (LineCodec, each line appended to one text behind a line feed), and one string per line
// (EncodeString, DecodeString); GNU base64 reads the same bytes as one file. Every time is
// processor time, the least of many repetitions: ours in this process, GNU's as the processor time
// of its process less that of the same process over an empty file (its start), so that both sides
// count their work alone. Figures: our characters of plain text per second divided by GNU's bytes
// per second, with the absolute rates and the machine's memcpy rate, the ceiling of any loop that
// reads and writes memory, beside them.
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t TextBytes = 64u << 20;
constexpr int Repetitions = 21;

struct Corpus
{
    std::u16string text; // the lines, one after the other
    std::vector<std::u16string_view> lines;
    std::vector<std::u16string> encodedLines;
    std::size_t plainBytes = 0; // the lines' characters, one byte each in Latin-1
    std::filesystem::path folder;
    std::string plainFile;   // the lines in Latin-1, each ended by a line feed
    std::string encodedFile; // GNU base64's encoding of plainFile
    std::uintmax_t plainFileBytes = 0;
};

Corpus corpus;

// The texts the window's codec writes into, made and touched once, as a view's text is there
// before a run: a repetition that reserved its own would spend most of its time on page faults.
std::u16string encodedText;
std::u16string decodedText;

// Printable Latin-1: U+0020..U+007E and U+00A0..U+00FF.
char16_t randomCharacter(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> pick(0, (0x7E - 0x20 + 1) + (0xFF - 0xA0 + 1) - 1);
    const int k = pick(random);
    return static_cast<char16_t>(k <= 0x7E - 0x20 ? 0x20 + k : 0xA0 + (k - (0x7E - 0x20 + 1)));
}

void makeCorpus()
{
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<std::size_t> lineLength(60, 120);
    std::vector<std::size_t> lengths;
    std::size_t total = 0;
    while (total < TextBytes) {
        const std::size_t length = std::min(lineLength(random), TextBytes - total - 1);
        lengths.push_back(length);
        total += length + 1;
    }
    corpus.text.reserve(total);
    for (std::size_t length : lengths)
        for (std::size_t i = 0; i < length; ++i)
            corpus.text += randomCharacter(random);
    std::size_t at = 0;
    for (std::size_t length : lengths) {
        corpus.lines.push_back(std::u16string_view(corpus.text).substr(at, length));
        at += length;
    }
    corpus.plainBytes = corpus.text.size();
    for (std::u16string_view line : corpus.lines)
        corpus.encodedLines.push_back(codec::EncodeString(line, codec::EncryptionAlphabet));
    encodedText.assign(corpus.plainBytes / 3 * 4 + 6 * corpus.lines.size(), u'\0');
    decodedText.assign(corpus.plainBytes + 2 * corpus.lines.size() + codec::KernelMargin, u'\0');

    char pattern[] = "/tmp/chiffrolan-bench-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    corpus.folder = pattern;
    corpus.plainFile = corpus.folder / "plain.txt";
    corpus.encodedFile = corpus.folder / "plain.b64";
    {
        std::string bytes;
        bytes.reserve(total);
        for (std::u16string_view line : corpus.lines) {
            for (char16_t c : line)
                bytes += static_cast<char>(c);
            bytes += '\n';
        }
        std::ofstream(corpus.plainFile, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    corpus.plainFileBytes = std::filesystem::file_size(corpus.plainFile);
    bench::timeProcess({"/usr/bin/base64", "-w0"}, corpus.plainFile, corpus.encodedFile);
}

// What the encryption run does with the lines: each appended to one text, behind a line feed.
void windowEncode(benchmark::State& state)
{
    const codec::LineCodec codec(codec::EncryptionAlphabet);
    std::u16string& text = encodedText;
    for (auto _ : state) {
        text.clear();
        for (std::u16string_view line : corpus.lines) {
            codec.appendEncoded(line, text);
            text += u'\n';
        }
        benchmark::DoNotOptimize(text.data());
    }
}

void windowDecode(benchmark::State& state)
{
    const codec::LineCodec codec(codec::EncryptionAlphabet);
    std::u16string& text = decodedText;
    for (auto _ : state) {
        text.clear();
        for (const std::u16string& line : corpus.encodedLines) {
            codec.appendDecoded(line, text);
            text += u'\n';
        }
        benchmark::DoNotOptimize(text.data());
    }
}

void encodeString(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::u16string_view line : corpus.lines) {
            std::u16string encoded = codec::EncodeString(line, codec::EncryptionAlphabet);
            benchmark::DoNotOptimize(encoded.data());
        }
    }
}

void decodeString(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::u16string& line : corpus.encodedLines) {
            std::u16string decoded = codec::DecodeString(line, codec::EncryptionAlphabet);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
}

// GNU base64's processor time over the text, and over an empty file: its start, which the figures
// take away (the least of each, so that neither is a difference of two chance times).
double gnuTime(const char* option, const std::string& input)
{
    return bench::runProcess({"/usr/bin/base64", option}, input, "/dev/null").processorSeconds;
}

void gnuEncode(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(gnuTime("-w0", corpus.plainFile));
}

void gnuDecode(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(gnuTime("-d", corpus.encodedFile));
}

void gnuStart(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(gnuTime("-d", "/dev/null"));
}

// The text's UTF-16 copied into memory of its size, already touched.
void copyText(benchmark::State& state)
{
    std::vector<char16_t> copy(corpus.text.size(), u'\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), corpus.text.data(), corpus.text.size() * sizeof(char16_t));
        benchmark::DoNotOptimize(copy.data());
    }
}

std::string gigabytesPerSecond(double bytes, double seconds)
{
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << bytes / seconds / 1e9 << " GB/s";
    return text.str();
}

} // namespace

BENCHMARK(windowEncode)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    bench::AddMinimum(b);
});
BENCHMARK(windowDecode)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    bench::AddMinimum(b);
});
BENCHMARK(encodeString)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    bench::AddMinimum(b);
});
BENCHMARK(decodeString)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    bench::AddMinimum(b);
});
BENCHMARK(gnuEncode)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](auto* b) { bench::AddMinimum(b); });
BENCHMARK(gnuDecode)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](auto* b) { bench::AddMinimum(b); });
BENCHMARK(gnuStart)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](auto* b) { bench::AddMinimum(b); });
BENCHMARK(copyText)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    bench::AddMinimum(b);
});

int main(int argc, char** argv)
{
    makeCorpus();
    const auto aggregates = bench::runBenchmarksForAggregates(argc, argv, Repetitions);
    std::filesystem::remove_all(corpus.folder);
    const auto least = [&](const char* name) { return aggregates.at(name).at("min"); };

    const double plain = double(corpus.plainBytes);
    const double gnuPlain = double(corpus.plainFileBytes);
    const double gnuEncodeWork = least("gnuEncode") - least("gnuStart");
    const double gnuDecodeWork = least("gnuDecode") - least("gnuStart");
    const std::string copy =
        "memcpy " + gigabytesPerSecond(double(corpus.text.size() * 2), least("copyText"));
    bench::printFigure("codec_encode_vs_gnu_base64",
                       (plain / least("windowEncode")) / (gnuPlain / gnuEncodeWork),
                       "window " + gigabytesPerSecond(plain, least("windowEncode")) +
                           ", EncodeString " + gigabytesPerSecond(plain, least("encodeString")) +
                           ", GNU " + gigabytesPerSecond(gnuPlain, gnuEncodeWork) + ", " + copy);
    bench::printFigure("codec_decode_vs_gnu_base64",
                       (plain / least("windowDecode")) / (gnuPlain / gnuDecodeWork),
                       "window " + gigabytesPerSecond(plain, least("windowDecode")) +
                           ", DecodeString " + gigabytesPerSecond(plain, least("decodeString")) +
                           ", GNU " + gigabytesPerSecond(gnuPlain, gnuDecodeWork) + ", " + copy);
    return 0;
}
