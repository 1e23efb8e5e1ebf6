// chiffrolan-cli against GNU coreutils base64: whole processes, wall-clock time from before the
// process is made to after it is reaped, on 256 MB texts in UTF-8:
//   - German prose (words of a German vocabulary with their umlauts and ß, capitalised sentences,
//     commas and full stops) in lines of 40 to 90 characters: the text the command is for;
//   - random printable Latin-1 characters (U+0020..U+007E, U+00A0..U+00FF), lines of 60 to 120
//     characters: half of its characters are two bytes of UTF-8, the most narrowing a text needs.
// The command encrypts each text and decrypts its own result; base64 encodes the same bytes (-w0)
// and decodes its own result. Both read the file on standard input and write to /dev/null. The
// runs of all four are interleaved, and each time is the least of many runs: other work on the
// machine only ever adds to a time. Figures: base64's time divided by the command's (the
// command's speed as a multiple of base64's), with the times in wall clock and in processor time
// beside them; and the command's peak resident memory on the random text of 256 MB divided by
// that on 1 MB of the same kind.
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t LargeBytes = 256u << 20;
constexpr std::uintmax_t SmallBytes = 1u << 20;
constexpr int Repetitions = 15;

struct Files
{
    std::string plain, encrypted, gnuEncoded;
};

std::string folder;
std::string passwordFile;
Files german, large, small;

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

// Writes lines of text made by `line` (which appends one line, without its line feed) until the
// file holds at least `bytes`.
template <class MakeLine>
void writeLines(const std::string& path, std::uintmax_t bytes, MakeLine line)
{
    std::string block;
    block.reserve(2u << 20);
    std::ofstream out(path, std::ios::binary);
    std::uintmax_t written = 0;
    while (written < bytes) {
        line(block);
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

void writeRandomLatin1(const std::string& path, std::uintmax_t bytes)
{
    XorShift random{0x20261216u};
    writeLines(path, bytes, [&](std::string& block) {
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
    });
}

// German words, in UTF-8.
constexpr std::array<std::string_view, 120> GermanWords = {
    "der",      "die",       "das",       "und",          "ist",        "nicht",     "ein",
    "eine",     "zu",        "den",       "von",          "mit",        "sich",      "auf",
    "für",      "im",        "dem",       "auch",         "als",        "wird",      "bei",
    "aus",      "hat",       "nach",      "wie",          "noch",       "über",      "zum",
    "zur",      "vor",       "wenn",      "nur",          "durch",      "unter",     "oder",
    "aber",     "während",   "weil",      "dass",         "können",     "müssen",    "würde",
    "hätte",    "gegenüber", "Straße",    "Größe",        "Fußgänger",  "Bäcker",    "Brötchen",
    "Mädchen",  "Übung",     "Öffnung",   "Ärger",        "Grüße",      "heißt",     "weiß",
    "groß",     "schön",     "früher",    "später",       "natürlich",  "möglich",   "zurück",
    "Tür",      "Bücher",    "Häuser",    "Zimmer",       "Küche",      "Wohnung",   "Garten",
    "Frühling", "Sommer",    "Herbst",    "Winter",       "Morgen",     "Abend",     "Woche",
    "Jahr",     "Stadt",     "Land",      "Welt",         "Mensch",     "Kinder",    "Familie",
    "Freund",   "Arbeit",    "Schule",    "Lehrer",       "Schüler",    "Frage",     "Antwort",
    "Zeit",     "Geld",      "Hand",      "Wasser",       "Brot",       "Käse",      "Äpfel",
    "Gemüse",   "Kaffee",    "gehen",     "kommen",       "sehen",      "hören",     "sagen",
    "sprechen", "lesen",     "schreiben", "lernen",       "arbeiten",   "fahren",    "kaufen",
    "öffnen",   "schließen", "Regierung", "Gesellschaft", "Wirtschaft", "Nachricht", "Schlüssel",
    "Zeichen",
};

std::size_t characters(std::string_view utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void writeGerman(const std::string& path, std::uintmax_t bytes)
{
    XorShift random{0x4711u};
    bool sentenceStart = true;
    writeLines(path, bytes, [&](std::string& block) {
        const std::size_t limit = 40 + std::size_t(random.next() % 51);
        std::size_t length = 0;
        for (;;) {
            std::string word(GermanWords[random.next() % GermanWords.size()]);
            if (sentenceStart && word[0] >= 'a' && word[0] <= 'z')
                word[0] = char(word[0] - 'a' + 'A');
            const unsigned mark = unsigned(random.next() % 100);
            const std::size_t more = characters(word) + (length > 0) + (mark < 14);
            if (length > 0 && length + more > limit)
                break;
            sentenceStart = mark < 8;
            if (length > 0)
                block += ' ';
            block += word;
            if (mark < 8)
                block += '.';
            else if (mark < 14)
                block += ',';
            length += more;
        }
    });
}

// The files of one text, made once and kept in the build folder.
Files prepare(const std::string& name, std::uintmax_t bytes,
              void (*write)(const std::string&, std::uintmax_t))
{
    Files files{folder + "/" + name + ".txt", folder + "/" + name + ".zk",
                folder + "/" + name + ".b64"};
    if (!fs::exists(files.plain) || fs::file_size(files.plain) < bytes) {
        std::cerr << "Making " << files.plain << '\n';
        write(files.plain, bytes);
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

// Processor times of the runs, by benchmark; Google Benchmark keeps only the wall-clock times.
std::map<std::string, std::vector<double>> processorTimes;

void timeRun(benchmark::State& state, const std::string& name,
             const std::vector<std::string>& arguments, const std::string& input)
{
    for (auto _ : state) {
        const bench::ProcessRun run = bench::runProcess(arguments, input, "/dev/null");
        state.SetIterationTime(run.seconds);
        processorTimes[name].push_back(run.processorSeconds);
    }
}

std::vector<std::string> encrypt()
{
    return {CLI_PROGRAM, "zerkrypten", "--passwort-datei", passwordFile};
}
std::vector<std::string> decrypt()
{
    return {CLI_PROGRAM, "entschluesseln", "--passwort-datei", passwordFile};
}

void cliEncrypt(benchmark::State& state)
{
    timeRun(state, "cliEncrypt", encrypt(), german.plain);
}
void gnuEncode(benchmark::State& state)
{
    timeRun(state, "gnuEncode", {"/usr/bin/base64", "-w0"}, german.plain);
}
void cliDecrypt(benchmark::State& state)
{
    timeRun(state, "cliDecrypt", decrypt(), german.encrypted);
}
void gnuDecode(benchmark::State& state)
{
    timeRun(state, "gnuDecode", {"/usr/bin/base64", "-d"}, german.gnuEncoded);
}
void cliEncryptLatin1(benchmark::State& state)
{
    timeRun(state, "cliEncryptLatin1", encrypt(), large.plain);
}
void gnuEncodeLatin1(benchmark::State& state)
{
    timeRun(state, "gnuEncodeLatin1", {"/usr/bin/base64", "-w0"}, large.plain);
}
void cliDecryptLatin1(benchmark::State& state)
{
    timeRun(state, "cliDecryptLatin1", decrypt(), large.encrypted);
}
void gnuDecodeLatin1(benchmark::State& state)
{
    timeRun(state, "gnuDecodeLatin1", {"/usr/bin/base64", "-d"}, large.gnuEncoded);
}

// The median over the repetitions of the larger peak of the two commands on one text.
double peakOf(const Files& files)
{
    std::vector<double> peaks;
    for (int i = 0; i < bench::Repetitions; ++i) {
        const double encrypting =
            bench::runProcess(encrypt(), files.plain, "/dev/null").peakResidentBytes;
        const double decrypting =
            bench::runProcess(decrypt(), files.encrypted, "/dev/null").peakResidentBytes;
        peaks.push_back(std::max(encrypting, decrypting));
    }
    return bench::median(peaks);
}

std::string milliseconds(double seconds)
{
    std::ostringstream text;
    text.precision(0);
    text << std::fixed << seconds * 1e3 << " ms";
    return text.str();
}

} // namespace

#define CLI_BENCHMARK(name)                                                                        \
    BENCHMARK(name)                                                                                \
        ->Iterations(1)                                                                            \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Apply([](auto* b) { bench::AddMinimum(b); })
CLI_BENCHMARK(cliEncrypt);
CLI_BENCHMARK(gnuEncode);
CLI_BENCHMARK(cliDecrypt);
CLI_BENCHMARK(gnuDecode);
CLI_BENCHMARK(cliEncryptLatin1);
CLI_BENCHMARK(gnuEncodeLatin1);
CLI_BENCHMARK(cliDecryptLatin1);
CLI_BENCHMARK(gnuDecodeLatin1);

int main(int argc, char** argv)
{
    folder = CLI_DATA_FOLDER;
    fs::create_directories(folder);
    passwordFile = folder + "/passwort";
    std::ofstream(passwordFile) << "Geheim7\n";
    german = prepare("german-256mb", LargeBytes, writeGerman);
    large = prepare("text-256mb", LargeBytes, writeRandomLatin1);
    small = prepare("text-1mb", SmallBytes, writeRandomLatin1);

    const auto aggregates = bench::runBenchmarksForAggregates(argc, argv, Repetitions);
    const auto figure = [&](const char* figureName, const std::string& ours,
                            const std::string& gnu) {
        const double oursTime = aggregates.at(ours).at("min");
        const double gnuTime = aggregates.at(gnu).at("min");
        const auto least = [&](const std::string& name) {
            return *std::min_element(processorTimes[name].begin(), processorTimes[name].end());
        };
        std::ostringstream ratio;
        ratio.precision(2);
        ratio << std::fixed << oursTime / gnuTime;
        bench::printFigure(figureName, gnuTime / oursTime,
                           "time " + ratio.str() + "x GNU's: " + milliseconds(oursTime) +
                               " against " + milliseconds(gnuTime) + " wall, " +
                               milliseconds(least(ours)) + " against " + milliseconds(least(gnu)) +
                               " processor time");
    };
    figure("cli_encrypt_vs_gnu_base64", "cliEncrypt", "gnuEncode");
    figure("cli_decrypt_vs_gnu_base64", "cliDecrypt", "gnuDecode");
    figure("cli_encrypt_latin1_vs_gnu_base64", "cliEncryptLatin1", "gnuEncodeLatin1");
    figure("cli_decrypt_latin1_vs_gnu_base64", "cliDecryptLatin1", "gnuDecodeLatin1");

    const double peakSmall = peakOf(small);
    const double peakLarge = peakOf(large);
    const double mb = 1e6;
    std::cerr << "Peak resident memory of chiffrolan-cli: " << peakSmall / mb << " MB on 1 MB, "
              << peakLarge / mb << " MB on 256 MB\n";
    bench::printFigure("cli_peak_memory_256mb_vs_1mb", peakLarge / peakSmall);
    return 0;
}
