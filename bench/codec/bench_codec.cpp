// The line codec against GNU coreutils base64 on the same bytes: 64 MiB of random Latin-1 text in
// lines of 60 to 120 characters. Our codec encodes and decodes it line by line, as the runs do;
// GNU base64 reads the same bytes as one file. Figures: our megabytes of plain text per second
// divided by GNU's.
#include "codec/Alphabets.h"
#include "codec/LineCodec.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t TextBytes = 64u << 20;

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

void encodeOurs(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::u16string_view line : corpus.lines) {
            std::u16string encoded = codec::EncodeString(line, codec::EncryptionAlphabet);
            benchmark::DoNotOptimize(encoded.data());
        }
    }
}

void decodeOurs(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::u16string& line : corpus.encodedLines) {
            std::u16string decoded = codec::DecodeString(line, codec::EncryptionAlphabet);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
}

void encodeGnu(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({"/usr/bin/base64", "-w0"}, corpus.plainFile, "/dev/null");
}

void decodeGnu(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({"/usr/bin/base64", "-d"}, corpus.encodedFile, "/dev/null");
}

} // namespace

BENCHMARK(encodeOurs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(encodeGnu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decodeOurs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decodeGnu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    makeCorpus();
    const auto medians = bench::runBenchmarks(argc, argv);
    std::filesystem::remove_all(corpus.folder);

    const double mb = 1e6;
    const double oursEncode = double(corpus.plainBytes) / mb / medians.at("encodeOurs");
    const double gnuEncode = double(corpus.plainFileBytes) / mb / medians.at("encodeGnu");
    const double oursDecode = double(corpus.plainBytes) / mb / medians.at("decodeOurs");
    const double gnuDecode = double(corpus.plainFileBytes) / mb / medians.at("decodeGnu");
    std::cerr << "MB/s of plain text: encode ours " << oursEncode << ", GNU " << gnuEncode
              << "; decode ours " << oursDecode << ", GNU " << gnuDecode << '\n';
    bench::printFigure("codec_encode_vs_gnu_base64", oursEncode / gnuEncode);
    bench::printFigure("codec_decode_vs_gnu_base64", oursDecode / gnuDecode);
    return 0;
}
