#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// The settings window: the style list, "Schliessen" and "Update". Hidden until the user opens it,
// never destroyed before the program ends; the settings record save closes it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* ListBox1;
    QFrame* Panel1;
    QPushButton* Button2;
    QPushButton* Button9;

    // Adds every style name the list does not hold yet, at its sorted place.
    void addStyleNames(const QStringList& names);
    // Fills the list with every style, makes the style in force its current item, and shows the
    // window beside the main window, centred on the screen when it was hidden, in front when it
    // was shown.
    void open();

    void ListBox1Click(QObject* Sender);
    void ListBox1DblClick(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button9Click(QObject* Sender);

signals:
    // A style was chosen in the list: applied, and saved where it could be.
    void styleChosen(const QString& name);
    // "Update" was pressed, or Ctrl+Q: the program is to end.
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Selects the listed style of this name (in any case), without it counting as a click.
    void selectStyle(const QString& name);
    void alignBands();
    void focusStyleInForce();
    void listSelectionChanged();

    // The list's click comes from the mouse on release, and from the keyboard as it moves the
    // selection. While a button is down the selection follows the pointer: a click on the item
    // already selected counts as much as one on another item; a double click counts once.
    bool m_pointerDown = false;
    bool m_pointerMovedSelection = false;
    bool m_doubleClick = false;
};
