#include "ui/main_window/TForm1.h"

#include "bridge/U16.h"
#include "codec/Alphabets.h"
#include "desktop/Messages.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"
#include "storage/FileExists.h"
#include "storage/FixedNames.h"
#include "ui/main_window/MainWindowTexts.h"
#include "ui/main_window/StoredTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace texts = mainwindow::texts;

void TForm1::showStyle(const QString& name)
{
    Panel3->setText(texts::StyleLinePrefix + name);
}

// The start-up sequence: runs once, while the window is created and before it is shown.
void TForm1::FormCreate(QObject* Sender)
{
    chmFile = lpf + storage::names::HelpFile;
    if (!storage::fileExists(chmFile))
        desktop::messages::showMessage(texts::HelpFileMissing + chmFile);

    Button7->setEnabled(true);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button8})
        button->setEnabled(false);
    placeLabel2(0);

    // What a save cut short by the end of the process left, before the files are read.
    removeLeftoverSaves();
    startupStyle();
    showStyle(Style);

    Memo1->setEnabled(false);
    Memo1->hide();
    Memo2->show();
    setStartSize();

    EncDecKey = qstr(codec::StartupAlphabet);
    placeButtonRows(Button2Rule::OwnWidth);

    dateneingabe_lesen(Sender);

    placeSettingsButton(Layout::Narrow);
    SpeedButton2->show();
    SpeedButton4->hide();
    Edit1->clear();
    RzSpinner1->setValue(0);

    Namen = mainwindow::stored::Panel4Text;
    DecodeString(Namen);
    Panel4->setText(name2);

    Namen = mainwindow::stored::TitleText;
    DecodeString(Namen);
    setWindowTitle(name2 + version);
}
