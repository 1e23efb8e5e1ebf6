#include "ui/settings_window/TForm2.h"

#include "app/Globals.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/StyleManager.h"
#include "platform/UpdaterLaunch.h"
#include "ui/main_window/MainWindowTexts.h"
#include "ui/main_window/TForm1.h"
#include "ui/settings_window/SettingsFiles.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int ListHeight = 198;
constexpr int PanelHeight = 37;

// The list sorts its names without regard to case.
class StyleItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(271, 274);

    Label1 = new QLabel(QStringLiteral("Wählen Sie bitte Ihren Style."), this);
    Label1->setGeometry(56, 16, 138, 13);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(true);
    Panel1 = new QFrame(this);
    Button2 = new QPushButton(QStringLiteral("Schliessen"), Panel1);
    Button2->setGeometry(55, 6, 75, 25);
    Button9 = new QPushButton(QStringLiteral("Update"), Panel1);
    Button9->setGeometry(136, 6, 75, 25);
    for (QPushButton* button : {Button2, Button9})
        button->setAutoDefault(false);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button9->setObjectName(QStringLiteral("Button9"));
    // Under an application style sheet a new control takes the application's font, not the
    // window's.
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, ListBox1, Button2, Button9})
        control->setFont(font());
    alignBands();
    setTabOrder(ListBox1, Button2);
    setTabOrder(Button2, Button9);
    // For screen readers: the list is named by its label, and each button says what it does.
    ListBox1->setAccessibleName(QStringLiteral("Styles"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Ein Klick wählt den Style und merkt ihn sich; ein Doppelklick wählt ihn "
                       "und schließt das Fenster."));
    ListBox1->verticalScrollBar()->setAccessibleName(
        QStringLiteral("Styles, senkrechter Bildlauf"));
    ListBox1->horizontalScrollBar()->setAccessibleName(
        QStringLiteral("Styles, waagerechter Bildlauf"));
    Label1->setBuddy(ListBox1);
    Button2->setAccessibleName(QStringLiteral("Schliessen"));
    Button2->setAccessibleDescription(QStringLiteral("Schließt das Fenster „Einstellungen“."));
    Button9->setAccessibleName(QStringLiteral("Update"));
    Button9->setAccessibleDescription(
        QStringLiteral("Startet das Update-Programm und beendet Chiffrolan."));

    platform::bindHandler(ListBox1, &QListWidget::itemSelectionChanged, this,
                          &TForm2::ListBox1Click);
    platform::bindHandler(ListBox1, &QListWidget::itemDoubleClicked, this,
                          &TForm2::ListBox1DblClick);
    platform::bindHandler(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    platform::bindHandler(Button9, &QPushButton::clicked, this, &TForm2::Button9Click);
}

// The list and the button panel keep their heights at the bottom; the label's strip takes the rest.
void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignBands();
}

void TForm2::alignBands()
{
    Panel1->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    ListBox1->setGeometry(0, height() - PanelHeight - ListHeight, width(), ListHeight);
}

void TForm2::addStyleNames(const QStringList& names)
{
    for (const QString& name : names) {
        bool present = false;
        for (int row = 0; row < ListBox1->count() && !present; ++row)
            present = QString::compare(ListBox1->item(row)->text(), name, Qt::CaseInsensitive) == 0;
        if (!present)
            ListBox1->addItem(new StyleItem(name));
    }
}

// A click on a style applies it, saves it and shows it in the main window's style line.
void TForm2::ListBox1Click(QObject* /*Sender*/)
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    Style = selected.front()->text();
    platform::setStyle(Style);
    style_speichern();
    if (Form1)
        Form1->Panel3->setText(mainwindow::texts::StyleLinePrefix + Style);
}

void TForm2::ListBox1DblClick(QObject* /*Sender*/)
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    Style = selected.front()->text();
    platform::setStyle(Style);
    close();
}

void TForm2::Button2Click(QObject* /*Sender*/)
{
    close();
}

// "Update": starts the updater beside the program, then ends the program in any case.
void TForm2::Button9Click(QObject* /*Sender*/)
{
    const int result = platform::launchUpdater(lpf);
    if (result <= 32)
        platform::messages::showMessage(platform::updaterErrorText(result));
    if (Form1)
        Form1->close();
}
