// The two runs end to end in an offscreen main window, over a text of 10,000,000 characters in
// 150,000 lines. Each run's time, from the click on its run button until the window has handled
// every event the run left behind, is divided by the time of its two unavoidable parts measured in
// the same process: the codec over the whole text, and setPlainText of the result into the empty
// view. With --peak-memory, the program instead does one encryption and one decryption run as a
// user would and prints the process's peak memory divided by the text's size in UTF-16.
#include "bridge/U16.h"
#include "codec/TextRuns.h"
#include "desktop/Application.h"
#include "desktop/Messages.h"
#include "globals/Globals.h"
#include "support/BenchSupport.h"
#include "ui/main_window/TForm1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>

namespace {

constexpr qsizetype TextCharacters = 10'000'000;
constexpr qsizetype TextLines = 150'000;
const QString Password = QStringLiteral("Geheim1234");

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lines of words in German letters, digits and punctuation, separated by single spaces; the lines
// together with their line feeds hold exactly TextCharacters characters.
QString makeText()
{
    const QString letters = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäöüÄÖÜß0123456789.,;:!?-«»");
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<qsizetype> pickLetter(0, letters.size() - 1);
    std::uniform_int_distribution<int> wordLength(1, 12);
    const qsizetype average = TextCharacters / TextLines - 1;
    std::uniform_int_distribution<qsizetype> lineLength(average / 2, average * 3 / 2);

    QString text;
    text.reserve(TextCharacters);
    for (qsizetype line = 0; line < TextLines; ++line) {
        const qsizetype left = TextCharacters - text.size() - (TextLines - line);
        const qsizetype length = line + 1 == TextLines ? left : std::min(lineLength(random), left);
        const qsizetype end = text.size() + length;
        while (text.size() < end) {
            for (int i = wordLength(random); i > 0 && text.size() < end; --i)
                text += letters[pickLetter(random)];
            if (text.size() + 1 < end)
                text += u' ';
        }
        text += u'\n';
    }
    return text;
}

// A shown main window over a temporary program folder. Its start-up notes that the folder has no
// help file; after that, any message box ends the benchmark.
class Window
{
public:
    Window()
    {
        resetGlobals();
        lpf = m_folder.path() + u'/';
        settingsFolder = lpf;
        version = programVersion();
        desktop::messages::setTestHook([](const desktop::messages::Message&) {});
        m_window = std::make_unique<TForm1>();
        desktop::messages::setTestHook([](const desktop::messages::Message& message) {
            std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(message.text));
            std::exit(1);
        });
        m_window->show();
        settle();
    }

    TForm1& w() { return *m_window; }

    static void click(QPushButton* button)
    {
        if (!button->isEnabled()) {
            std::fprintf(stderr, "%s is not enabled\n", qPrintable(button->objectName()));
            std::exit(1);
        }
        button->click();
    }
    static void settle() { QCoreApplication::processEvents(); }

    // Mode "Zerkrypten" with the text in the plaintext view and the password typed.
    void prepareEncryption(const QString& text)
    {
        click(w().Button7);
        click(w().Button1);
        w().Memo1->setPlainText(text);
        w().RzSpinner1->setValue(10);
        w().Edit1->setText(Password);
        settle();
    }
    // Mode "Entschlüsseln" with the encoded text in the ciphertext view and the password typed.
    void prepareDecryption(const QString& encoded)
    {
        click(w().Button7);
        click(w().Button2);
        if (!encoded.isNull())
            w().Memo2->setPlainText(encoded);
        w().Edit1->setText(Password);
        settle();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TForm1> m_window;
};

QString plainText;
QString encodedText;
Window* window = nullptr;

void encryptionRun(benchmark::State& state)
{
    for (auto _ : state) {
        window->prepareEncryption(plainText);
        const auto start = Clock::now();
        Window::click(window->w().Button3);
        Window::settle();
        state.SetIterationTime(secondsSince(start));
    }
}

void encryptionParts(benchmark::State& state)
{
    for (auto _ : state) {
        window->prepareEncryption(plainText);
        window->w().Memo2->clear();
        const std::u16string_view text = u16(plainText);
        auto start = Clock::now();
        const std::u16string encoded =
            codec::EncryptText(text, codec::PasswordPrefix(u16(Password)), u16(EncDecKey));
        double seconds = secondsSince(start);
        const QString view = qstr(encoded);
        start = Clock::now();
        window->w().Memo2->setPlainText(view);
        seconds += secondsSince(start);
        state.SetIterationTime(seconds);
    }
}

void decryptionRun(benchmark::State& state)
{
    for (auto _ : state) {
        window->prepareDecryption(encodedText);
        const auto start = Clock::now();
        Window::click(window->w().Button4);
        Window::settle();
        state.SetIterationTime(secondsSince(start));
    }
}

void decryptionParts(benchmark::State& state)
{
    for (auto _ : state) {
        window->prepareDecryption(encodedText);
        window->w().Memo1->clear();
        auto start = Clock::now();
        const codec::DecryptResult decoded =
            codec::DecryptText(u16(encodedText), u16(Password), u16(EncDecKey));
        double seconds = secondsSince(start);
        const QString view = qstr(decoded.text);
        start = Clock::now();
        window->w().Memo1->setPlainText(view);
        seconds += secondsSince(start);
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(encryptionRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(encryptionParts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decryptionRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decryptionParts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The runs do what they should on this text: the decryption gives the text back.
void checkRuns(Window& w, const QString& text)
{
    w.prepareEncryption(text);
    Window::click(w.w().Button3);
    encodedText = w.w().Memo2->toPlainText();
    w.prepareDecryption({});
    Window::click(w.w().Button4);
    QString expected = text;
    expected.chop(1); // the line break at the very end adds no line
    if (w.w().Memo1->toPlainText() != expected) {
        std::fprintf(stderr, "the runs do not give the text back\n");
        std::exit(1);
    }
}

// A field of /proc/self/status in bytes: VmRSS is the resident memory now, VmHWM its peak.
double statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

// The process's peak over every phase: resetting VmHWM for one run forgets the peak before it.
double processPeak = 0;

// Runs one run and tells its own peak, by resetting VmHWM to the resident memory before it.
void reportRunPeak(const char* name, QPushButton* button)
{
    processPeak = std::max(processPeak, statusBytes("VmHWM"));
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    const double before = statusBytes("VmRSS");
    Window::click(button);
    Window::settle();
    std::cerr << name << ": resident " << before / 1e6 << " MB before, "
              << statusBytes("VmRSS") / 1e6 << " MB after";
    if (reset)
        std::cerr << ", peak during the run " << statusBytes("VmHWM") / 1e6 << " MB";
    std::cerr << '\n';
    processPeak = std::max(processPeak, statusBytes("VmHWM"));
}

int peakMemory()
{
    const double textBytes = double(TextCharacters) * 2;
    Window w;
    std::cerr << "resident memory with the window shown: " << statusBytes("VmRSS") / 1e6 << " MB\n";
    QString text = makeText();
    w.prepareEncryption(text);
    text = QString(); // as after a paste: the text lives in the view
    reportRunPeak("encryption run", w.w().Button3);
    w.prepareDecryption({}); // the ciphertext view keeps the encoded text
    reportRunPeak("decryption run", w.w().Button4);
    const double peak = processPeak;
    std::cerr << "peak resident memory: " << peak / 1e6 << " MB for a text of " << textBytes / 1e6
              << " MB in UTF-16\n";
    bench::printFigure("runs_peak_memory_vs_text_utf16", peak / textBytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program's own application object, with its way of handing memory back.
    desktop::Application application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0)
        return peakMemory();

    plainText = makeText();
    Window w;
    window = &w;
    checkRuns(w, plainText);

    const auto medians = bench::runBenchmarks(argc, argv);
    std::cerr << "ms: encryption run " << medians.at("encryptionRun") * 1e3 << ", its parts "
              << medians.at("encryptionParts") * 1e3 << "; decryption run "
              << medians.at("decryptionRun") * 1e3 << ", its parts "
              << medians.at("decryptionParts") * 1e3 << '\n';
    bench::printFigure("encryption_run_vs_parts",
                       medians.at("encryptionRun") / medians.at("encryptionParts"));
    bench::printFigure("decryption_run_vs_parts",
                       medians.at("decryptionRun") / medians.at("decryptionParts"));
    window = nullptr;
    return 0;
}
