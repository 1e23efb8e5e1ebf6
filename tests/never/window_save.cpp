// The main window as the program starts it over a given settings folder, doing one thing that
// saves a file, and ending: for the tests that end it at a step of that save.
//
//   never_window_save FOLDER start     the start-up alone
//   never_window_save FOLDER encrypt   an encryption run, which saves the settings record
//   never_window_save FOLDER style     the style "Carbon" saved, as a click in the style list does;
//                                      a file error is written to standard error, status 3
#include "controls/TextView.h"
#include "desktop/Messages.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"
#include "storage/FileError.h"
#include "ui/main_window/TForm1.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    // No box may wait for a click: each is written to standard error instead.
    desktop::messages::setTestHook([](const desktop::messages::Message& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message.text));
    });
    lpf = QFile::decodeName(argv[1]) + u'/';
    settingsFolder = lpf;
    version = programVersion();

    TForm1 window; // the start-up
    const QString what = QString::fromLocal8Bit(argv[2]);
    if (what == QStringLiteral("encrypt")) {
        window.Button7->click();
        window.Button1->click();
        window.Memo1->setPlainText(QStringLiteral("Hallo Welt"));
        window.RzSpinner1->setValue(10);
        window.Edit1->setText(QStringLiteral("pw"));
        window.Button3->click();
    } else if (what == QStringLiteral("style")) {
        Style = QStringLiteral("Carbon");
        try {
            style_speichern();
        } catch (const storage::FileError& error) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(error.text()), qPrintable(error.detail()));
            return 3;
        }
    } else if (what != QStringLiteral("start")) {
        return 2;
    }
    return 0;
}
