#include "ui/settings_window/TForm2.h"

#include "controls/PushButton.h"
#include "controls/Shortcuts.h"
#include "desktop/AccessibleRole.h"
#include "desktop/Fonts.h"
#include "desktop/HandlerGuard.h"
#include "desktop/Messages.h"
#include "desktop/StyleManager.h"
#include "desktop/UpdaterLaunch.h"
#include "desktop/WindowPlacement.h"
#include "globals/Globals.h"
#include "persistence/SettingsFiles.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

constexpr int ListHeight = 198;
constexpr int PanelHeight = 37;
constexpr int ItemHeight = 13;

// Every row of the list as high as the list's font needs, 13 pixels, whatever the style's margins.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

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
    // The program ends with its main window, whether or not this window is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(desktop::windowFont());
    resize(271, 274);

    Label1 = new QLabel(QStringLiteral("Wählen Sie bitte Ihren Style."), this);
    Label1->setGeometry(56, 16, 138, 13);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(true);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new FixedRowHeight(ListBox1));
    Panel1 = new QFrame(this);
    Button2 = new controls::PushButton(QStringLiteral("Schliessen"), Panel1);
    Button2->setGeometry(55, 6, 75, 25);
    Button9 = new controls::PushButton(QStringLiteral("Update"), Panel1);
    Button9->setGeometry(136, 6, 75, 25);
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
    // For screen readers: a dialog; the list is named by its label, and each button says what it
    // does.
    desktop::setAccessibleRole(*this, QAccessible::Dialog);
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

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm2::listSelectionChanged);
    ListBox1->viewport()->installEventFilter(this);
    desktop::bindHandler(ListBox1, &QListWidget::itemDoubleClicked, this,
                         &TForm2::ListBox1DblClick);
    // Escape closes the window as "Schliessen" does; Ctrl+Q ends the program from here too.
    connect(new QShortcut(controls::shortcuts::CloseWindow, this), &QShortcut::activated, Button2,
            &QPushButton::click);
    connect(new QShortcut(controls::shortcuts::Quit, this), &QShortcut::activated, this,
            &TForm2::quitRequested);
    desktop::bindHandler(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    desktop::bindHandler(Button9, &QPushButton::clicked, this, &TForm2::Button9Click);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ListBox1->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pointerDown = true;
        m_pointerMovedSelection = false;
        m_doubleClick = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_pointerDown = true;
        m_doubleClick = true;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        const bool onItem = ListBox1->itemAt(release->position().toPoint()) != nullptr;
        const bool click = m_pointerDown && !m_doubleClick && (onItem || m_pointerMovedSelection);
        m_pointerDown = false;
        if (click)
            desktop::runHandler([this] { ListBox1Click(ListBox1); });
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::listSelectionChanged()
{
    if (m_pointerDown)
        m_pointerMovedSelection = true;
    else
        desktop::runHandler([this] { ListBox1Click(ListBox1); });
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

void TForm2::open()
{
    addStyleNames(desktop::styleNames());
    focusStyleInForce();
    if (!isVisible())
        desktop::placeCentred(*this);
    show();
    raise();
    activateWindow();
}

// The style in force is the list's current item, where the keyboard starts and what a screen
// reader announces, without being selected: a selection would choose the style again and save it,
// and the list keeps the selection the user left.
void TForm2::focusStyleInForce()
{
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (QString::compare(ListBox1->item(row)->text(), Style, Qt::CaseInsensitive) == 0) {
            ListBox1->selectionModel()->setCurrentIndex(ListBox1->model()->index(row, 0),
                                                        QItemSelectionModel::NoUpdate);
            ListBox1->scrollToItem(ListBox1->item(row));
            return;
        }
    }
}

// A click on a style applies it, saves it and shows it in the main window's style line. A style
// that could not be saved is not kept: the list shows the stored one again, and the error box
// says why.
void TForm2::ListBox1Click(QObject* /*Sender*/)
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    try {
        chooseStyle(selected.front()->text());
    } catch (...) {
        selectStyle(Style);
        throw;
    }
    emit styleChosen(Style);
}

void TForm2::selectStyle(const QString& name)
{
    const QSignalBlocker quiet(ListBox1);
    const QList<QListWidgetItem*> found = ListBox1->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty())
        ListBox1->clearSelection();
    else
        ListBox1->setCurrentItem(found.front());
}

void TForm2::ListBox1DblClick(QObject* /*Sender*/)
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    Style = selected.front()->text();
    desktop::setStyle(Style);
    close();
}

void TForm2::Button2Click(QObject* /*Sender*/)
{
    close();
}

// "Update": starts the updater beside the program, then ends the program in any case.
void TForm2::Button9Click(QObject* /*Sender*/)
{
    const int result = desktop::launchUpdater(lpf);
    if (result <= 32)
        desktop::messages::showMessage(desktop::updaterErrorText(result));
    emit quitRequested();
}
