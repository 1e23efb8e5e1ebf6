// The two text views of the main window with a line of 1,000,000 characters, with spaces between
// words and without any: a key press, and the caret blinking while nothing else happens, each
// against the same in an empty view of the same window.
//
// A key press is timed from the press until the window has handled every event it led to (the
// view's change and its painting, and with a reader attached the reader's questions): a letter
// typed in the middle of the line and a Backspace taking it away again, half of the pair's time.
// Three kinds of readers: none; an accessibility client in the process, asked by Qt's own
// accessibility events, that asks what a screen reader asks on every change (the line, the word and
// the sentence at the caret, the caret's place and the text's length); and, with --atspi under an X
// server with the AT-SPI bus, a separate screen reader process (screen_reader.py) that asks the
// same over AT-SPI, the key press ending when it has read everything.
//
// The caret's blinking is the processor time the process uses in a second of doing nothing with
// the view focused.
#include "desktop/Messages.h"
#include "globals/Globals.h"
#include "support/BenchSupport.h"
#include "ui/main_window/TForm1.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

constexpr qsizetype LineLength = 1'000'000;
// Key presses per timed iteration, and the longest a press may take before the run gives up.
constexpr int PressesPerIteration = 8;
constexpr int GiveUpAfterMs = 20'000;

using Clock = std::chrono::steady_clock;

// Words of one to twelve letters and digits between single spaces, or the same characters with
// no space at all (the kind of line an encrypted text has).
QString makeLine(bool spaces)
{
    const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_~");
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<qsizetype> pickLetter(0, letters.size() - 1);
    std::uniform_int_distribution<int> wordLength(1, 12);
    QString line;
    line.reserve(LineLength);
    while (line.size() < LineLength) {
        for (int i = wordLength(random); i > 0 && line.size() < LineLength; --i)
            line += letters[pickLetter(random)];
        if (spaces && line.size() + 1 < LineLength)
            line += u' ';
    }
    return line;
}

enum class View { Plain, Cipher };
enum class Content { Empty, Words, NoSpaces };
enum class Reader { None, InProcess, AtSpi };

const char* nameOf(View view)
{
    return view == View::Plain ? "plaintext" : "ciphertext";
}
const char* nameOf(Content content)
{
    return content == Content::Empty   ? "empty"
           : content == Content::Words ? "1m_words"
                                       : "1m_nospaces";
}
const char* nameOf(Reader reader)
{
    return reader == Reader::None ? "" : reader == Reader::InProcess ? "_qaccessible" : "_atspi";
}

void settle()
{
    QCoreApplication::processEvents();
}

// A shown main window over a temporary program folder, in the mode that shows the view, with the
// content in it, put there as a user puts it: by a paste. The caret stands in the middle.
class Window
{
public:
    Window(View view, Content content)
    {
        resetGlobals();
        lpf = m_folder.path() + u'/';
        settingsFolder = lpf;
        version = programVersion();
        desktop::messages::setTestHook([](const desktop::messages::Message&) {});
        m_window = std::make_unique<TForm1>();
        m_window->show();
        settle();
        m_window->Button7->click();
        (view == View::Plain ? m_window->Button1 : m_window->Button2)->click();
        m_view = view == View::Plain ? m_window->Memo1 : m_window->Memo2;
        m_view->clear();
        if (content != Content::Empty) {
            QGuiApplication::clipboard()->setText(makeLine(content == Content::Words));
            m_view->paste();
            QGuiApplication::clipboard()->clear();
            QTextCursor cursor = m_view->textCursor();
            cursor.setPosition(m_view->document()->characterCount() / 2);
            m_view->setTextCursor(cursor);
        }
        settle();
    }

    QPlainTextEdit& view() { return *m_view; }

    // The view focused in the active window, its caret blinking.
    void focus()
    {
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        m_view->setFocus(Qt::OtherFocusReason);
        settle();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TForm1> m_window;
    QPlainTextEdit* m_view = nullptr;
};

// What a screen reader asks about a text field on each change and caret move.
void readAsAScreenReader(QAccessibleInterface* field)
{
    QAccessibleTextInterface* text = field ? field->textInterface() : nullptr;
    if (!text)
        return;
    const int caret = text->cursorPosition();
    int start = 0;
    int end = 0;
    benchmark::DoNotOptimize(text->characterCount());
    for (const auto boundary :
         {QAccessible::LineBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary})
        benchmark::DoNotOptimize(text->textAtOffset(caret, boundary, &start, &end));
    benchmark::DoNotOptimize(text->characterRect(caret));
}

void inProcessReader(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        readAsAScreenReader(event->accessibleInterface());
        break;
    default:
        break;
    }
}

// The screen reader in a process of its own (screen_reader.py), over AT-SPI: it prints a line each
// time it has read a caret move.
class ScreenReader
{
public:
    explicit ScreenReader(const QString& script)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), {script});
        if (!waitForLine(QByteArrayLiteral("bereit"))) {
            std::fprintf(stderr, "the screen reader did not start\n");
            std::_Exit(1);
        }
    }
    ~ScreenReader()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Counts the caret moves read so far.
    int caretMovesRead()
    {
        while (m_process.canReadLine()) {
            if (m_process.readLine().startsWith("caret"))
                ++m_caretMoves;
        }
        return m_caretMoves;
    }

private:
    bool waitForLine(const QByteArray& start)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20'000) {
            m_process.waitForReadyRead(100);
            while (m_process.canReadLine()) {
                if (m_process.readLine().startsWith(start))
                    return true;
            }
        }
        return false;
    }

    QProcess m_process;
    int m_caretMoves = 0;
};

ScreenReader* screenReader = nullptr;

// One key press into the view, until the window has handled everything it led to.
void press(QPlainTextEdit& view, Qt::Key key, const QString& text)
{
    const int readBefore = screenReader ? screenReader->caretMovesRead() : 0;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&view, &down);
    QApplication::sendEvent(&view, &up);
    settle();
    if (!screenReader)
        return;
    QElapsedTimer waited;
    waited.start();
    while (screenReader->caretMovesRead() == readBefore) {
        if (waited.elapsed() > GiveUpAfterMs) {
            std::fprintf(stderr, "the screen reader read nothing within %d s\n",
                         GiveUpAfterMs / 1000);
            std::_Exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

std::map<std::pair<View, Content>, std::unique_ptr<Window>> windows;

void keyPress(benchmark::State& state, View view, Content content, Reader reader)
{
    Window& window = *windows.at({view, content});
    if (reader == Reader::InProcess) {
        QAccessible::installUpdateHandler(inProcessReader);
        QAccessible::setActive(true);
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < PressesPerIteration / 2; ++i) {
            press(window.view(), Qt::Key_X, QStringLiteral("x"));
            press(window.view(), Qt::Key_Backspace, QString());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() /
                               PressesPerIteration);
    }
    if (reader == Reader::InProcess) {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
}

// The processor time of the process in a second of doing nothing with the view focused.
double idleProcessorSeconds(Window& window)
{
    window.focus();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const rusage& usage) {
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    return seconds(after) - seconds(before);
}

// Each case and the empty view of the same kind, Repetitions times each in a random order.
void measureIdle()
{
    std::vector<std::pair<View, Content>> runs;
    for (int i = 0; i < bench::Repetitions; ++i)
        for (const auto& [key, window] : windows)
            runs.push_back(key);
    std::shuffle(runs.begin(), runs.end(), std::mt19937(20261217));
    std::map<std::pair<View, Content>, std::vector<double>> seconds;
    for (const auto& key : runs)
        seconds[key].push_back(idleProcessorSeconds(*windows.at(key)));
    for (const View view : {View::Plain, View::Cipher}) {
        const double empty = bench::median(seconds.at({view, Content::Empty}));
        for (const Content content : {Content::Words, Content::NoSpaces}) {
            const double full = bench::median(seconds.at({view, content}));
            std::cerr << "idle, " << nameOf(view) << ", " << nameOf(content) << ": " << full * 100
                      << " % of a processor (empty view: " << empty * 100 << " %)\n";
            bench::printFigure(std::string("idle_cpu_") + nameOf(view) + "_" + nameOf(content) +
                                   "_vs_empty",
                               full / empty);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool atspi = argc > 1 && std::strcmp(argv[1], "--atspi") == 0;
    if (!atspi)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::unique_ptr<ScreenReader> reader;
    if (atspi) {
        reader = std::make_unique<ScreenReader>(QStringLiteral(SCREEN_READER));
        screenReader = reader.get();
        // The program learns over the bus which events the reader listens to.
        QEventLoop settleBridge;
        QTimer::singleShot(2000, &settleBridge, &QEventLoop::quit);
        settleBridge.exec();
    }
    for (const View view : {View::Plain, View::Cipher})
        for (const Content content : {Content::Empty, Content::Words, Content::NoSpaces})
            windows[{view, content}] = std::make_unique<Window>(view, content);
    const std::vector<Reader> readers = atspi
                                            ? std::vector<Reader>{Reader::AtSpi}
                                            : std::vector<Reader>{Reader::None, Reader::InProcess};
    for (const Reader kind : readers) {
        for (const auto& [key, window] : windows) {
            const auto [view, content] = key;
            const std::string name =
                std::string("key_") + nameOf(view) + "_" + nameOf(content) + nameOf(kind);
            benchmark::RegisterBenchmark(name.c_str(), keyPress, view, content, kind)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    const int flagCount = atspi ? 1 : 0; // --atspi is ours, not Google Benchmark's
    std::vector<char*> arguments{argv[0]};
    for (int i = 1 + flagCount; i < argc; ++i)
        arguments.push_back(argv[i]);
    const auto medians = bench::runBenchmarks(int(arguments.size()), arguments.data());

    for (const Reader kind : readers) {
        for (const View view : {View::Plain, View::Cipher}) {
            const std::string prefix = std::string("key_") + nameOf(view) + "_";
            const double empty = medians.at(prefix + "empty" + nameOf(kind));
            for (const Content content : {Content::Words, Content::NoSpaces}) {
                const double full = medians.at(prefix + nameOf(content) + nameOf(kind));
                std::cerr << "key press, " << nameOf(view) << ", " << nameOf(content)
                          << nameOf(kind) << ": " << full * 1e3
                          << " ms (empty view: " << empty * 1e3 << " ms)\n";
                bench::printFigure(prefix + nameOf(content) + nameOf(kind) + "_vs_empty",
                                   full / empty);
            }
        }
    }
    if (!atspi)
        measureIdle();
    screenReader = nullptr;
    windows.clear();
    return 0;
}
