#pragma once

#include "controls/TextView.h"

#include <QWidget>

namespace desktop {
class SecretClipboard;
}

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The main window: the two text views, the mode and run buttons, and the password row. Its mode is
// nothing but the enabled and visible states of its controls.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int NarrowWidth = 410;
    static constexpr int WideWidth = 680;
    static constexpr int DesignClientHeight = 579;
    // The room the password field's show/hide symbol takes from its text (Qt keeps 22 pixels for
    // the symbol and 4 beside it): the field is that much wider than designed, and the controls to
    // its right stand that much further right.
    static constexpr int PasswordToggleRoom = 26;
    // The masked password's dots: a small bullet, so that ten of them fit the field.
    static constexpr char16_t PasswordMaskCharacter = u'\u2022';

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The line codec's decoding over `EncDecKey`, which the start-up uses for its stored texts;
    // the result is left in `name2` too.
    QString DecodeString(const QString& S);

    // The controls; public for the tests, the benchmarks and the screenshots.
    controls::TextView* Memo1;
    controls::TextView* Memo2;
    QFrame* Panel1;
    QLabel* Panel3; // a StyleLine
    QLabel* Label2;
    QLabel* Label12;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QLabel* Label1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button7;
    QLineEdit* Edit1;
    QSpinBox* RzSpinner1;
    QFrame* Panel2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button8;
    QLabel* Panel4;

    // Shows the name of the style in force in the style line.
    void showStyle(const QString& name);

    // Event handlers.
    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Memo1Click(QObject* Sender);
    void Memo1Enter(QObject* Sender);
    void FormKeyPress(QObject* Sender, char16_t& Key);
    void Edit1KeyPress(QObject* Sender, char16_t& Key);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);

signals:
    // The settings button: the settings window is to open.
    void settingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Left edges of the password row in one layout.
    struct PasswordRowPlaces
    {
        int label12;
        int label1;
        int spinner;
        int edit;
        int randomAndCopy;
        int clear;
    };
    static const PasswordRowPlaces NarrowRow;
    static const PasswordRowPlaces WideModeRow;
    static const PasswordRowPlaces WideRunRow;

    enum class Button2Rule { OwnWidth, Button3Width };
    enum class Layout { Narrow, Wide };

    void buildDesign();
    void bindShortcuts();
    void setTabOrders();
    void setWindowWidth(int width);
    void setStartSize();
    void placeButtonRows(Button2Rule rule);
    void placeSettingsButton(Layout layout);
    void placePasswordRow(const PasswordRowPlaces& places);
    void placeLabel2(int left);
    void alignBands();
    void giveFocusToWindow();
    void togglePasswordVisibility();
    void showClipboardNote(bool passwordMayBeLeft);

    bool m_runningMemo1Enter = false;
    // The copied password, taken off the clipboard again after a while.
    desktop::SecretClipboard* m_copiedPassword = nullptr;
    // The status strip's own text while it shows the note on the copied password instead.
    QString m_statusText;
};
