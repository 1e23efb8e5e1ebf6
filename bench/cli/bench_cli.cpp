// chiffrolan-cli against GNU coreutils base64, whole processes on the same 256 MB text: random
// printable Latin-1 characters (U+0020..U+007E, U+00A0..U+00FF) in UTF-8, lines of 60 to 120
// characters. The command encrypts the text and decrypts its own result; base64 encodes the same
// bytes (-w0) and decodes its own result. Both read the file on standard input and write to
// /dev/null. Figures: the command's throughput divided by base64's (the inverse ratio of the
// medians of their times), and the command's peak resident memory on the 256 MB text divided by
// that on 1 MB of the same kind.
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t LargeBytes = 256u << 20;
constexpr std::uintmax_t SmallBytes = 1u << 20;

struct Files
{
    std::string plain, encrypted, gnuEncoded;
};

std::string folder;
std::string passwordFile;
Files large, small;

// A small fast generator: the data is made in well under a second per 100 MB.
struct XorShift
{
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Writes `bytes` of text (up to the end of the line that reaches it).
void writeText(const std::string& path, std::uintmax_t bytes)
{
    XorShift random{0x20261216u};
    std::string block;
    block.reserve(2u << 20);
    std::ofstream out(path, std::ios::binary);
    std::uintmax_t written = 0;
    while (written < bytes) {
        const int length = 60 + int(random.next() % 61);
        for (int i = 0; i < length; ++i) {
            // 95 printable ASCII characters, then 96 from U+00A0 on.
            const unsigned k = unsigned(random.next() % 191);
            if (k < 95) {
                block += char(0x20 + k);
            } else {
                const unsigned c = 0xA0 + (k - 95);
                block += char(0xC0 | (c >> 6));
                block += char(0x80 | (c & 0x3F));
            }
        }
        block += '\n';
        if (block.size() >= (1u << 20) || written + block.size() >= bytes) {
            out.write(block.data(), std::streamsize(block.size()));
            written += block.size();
            block.clear();
        }
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The files of one size, made once and kept in the build folder.
Files prepare(const std::string& name, std::uintmax_t bytes)
{
    Files files{folder + "/" + name + ".txt", folder + "/" + name + ".zk",
                folder + "/" + name + ".b64"};
    if (!fs::exists(files.plain) || fs::file_size(files.plain) < bytes) {
        std::cerr << "Making " << files.plain << '\n';
        writeText(files.plain, bytes);
        fs::remove(files.encrypted);
        fs::remove(files.gnuEncoded);
    }
    if (!fs::exists(files.encrypted))
        bench::timeProcess({CLI_PROGRAM, "zerkrypten", "--passwort-datei", passwordFile},
                           files.plain, files.encrypted);
    if (!fs::exists(files.gnuEncoded))
        bench::timeProcess({"/usr/bin/base64", "-w0"}, files.plain, files.gnuEncoded);
    return files;
}

void cliEncrypt(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({CLI_PROGRAM, "zerkrypten", "--passwort-datei", passwordFile},
                           large.plain, "/dev/null");
}

void gnuEncode(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({"/usr/bin/base64", "-w0"}, large.plain, "/dev/null");
}

void cliDecrypt(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({CLI_PROGRAM, "entschluesseln", "--passwort-datei", passwordFile},
                           large.encrypted, "/dev/null");
}

void gnuDecode(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({"/usr/bin/base64", "-d"}, large.gnuEncoded, "/dev/null");
}

// The median over the repetitions of the larger peak of the two commands on one text.
double peakOf(const Files& files)
{
    std::vector<double> peaks;
    for (int i = 0; i < bench::Repetitions; ++i) {
        const double encrypt =
            bench::runProcess({CLI_PROGRAM, "zerkrypten", "--passwort-datei", passwordFile},
                              files.plain, "/dev/null")
                .peakResidentBytes;
        const double decrypt =
            bench::runProcess({CLI_PROGRAM, "entschluesseln", "--passwort-datei", passwordFile},
                              files.encrypted, "/dev/null")
                .peakResidentBytes;
        peaks.push_back(std::max(encrypt, decrypt));
    }
    return bench::median(peaks);
}

} // namespace

BENCHMARK(cliEncrypt)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gnuEncode)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(cliDecrypt)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gnuDecode)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    folder = CLI_DATA_FOLDER;
    fs::create_directories(folder);
    passwordFile = folder + "/passwort";
    std::ofstream(passwordFile) << "Geheim7\n";
    large = prepare("text-256mb", LargeBytes);
    small = prepare("text-1mb", SmallBytes);

    const auto medians = bench::runBenchmarks(argc, argv);
    const double mb = 1e6;
    const double bytes = double(fs::file_size(large.plain));
    std::cerr << "MB/s of plain text: encrypt " << bytes / mb / medians.at("cliEncrypt")
              << ", GNU base64 -w0 " << bytes / mb / medians.at("gnuEncode") << "; decrypt "
              << bytes / mb / medians.at("cliDecrypt") << ", GNU base64 -d "
              << bytes / mb / medians.at("gnuDecode") << '\n';
    bench::printFigure("cli_encrypt_vs_gnu_base64",
                       medians.at("gnuEncode") / medians.at("cliEncrypt"));
    bench::printFigure("cli_decrypt_vs_gnu_base64",
                       medians.at("gnuDecode") / medians.at("cliDecrypt"));

    const double peakSmall = peakOf(small);
    const double peakLarge = peakOf(large);
    std::cerr << "Peak resident memory of chiffrolan-cli: " << peakSmall / mb << " MB on 1 MB, "
              << peakLarge / mb << " MB on 256 MB\n";
    bench::printFigure("cli_peak_memory_256mb_vs_1mb", peakLarge / peakSmall);
    return 0;
}
