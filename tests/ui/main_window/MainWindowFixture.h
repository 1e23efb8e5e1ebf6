/*
 * Builds, for each test, a main window whose program and settings folders are a fresh temporary
 * directory, with every message box caught by a recorder instead of shown. The constructor only
 * prepares the globals; a test calls open() to create and show the window, and only then may use
 * w(), click() and the other helpers, which dereference it. The members are declared so that the
 * directory and the recorder exist before the window and outlive it, so messages raised while the
 * window starts up land in the recorder.
 */
#pragma once

#include "globals/Globals.h"
#include "support/MessageRecorder.h"
#include "support/TestSupport.h"
#include "ui/main_window/TForm1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A shown main window over a fresh temporary program folder, with every message box recorded.
class MainWindowFixture
{
public:
    MainWindowFixture()
    {
        resetGlobals();
        // The trailing slash lets callers append a file name directly, as folder() +
        // "Styledat.txt" does.
        lpf = m_dir.path() + u'/';
        settingsFolder = lpf;
        version = programVersion();
    }
    ~MainWindowFixture() { close(); }

    void open()
    {
        // Deletes any earlier window first, so at most one exists; on failure QVERIFY returns from
        // open() and fails the test.
        close();
        m_window = std::make_unique<TForm1>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void close() { m_window.reset(); }

    TForm1& w() { return *m_window; }
    QString folder() const { return lpf; }
    testing::MessageRecorder& messages() { return m_messages; }

    void click(QAbstractButton* button)
    {
        // A disabled or hidden button fails the test with its object name, rather than taking a
        // click that would do nothing.
        QVERIFY2(button->isEnabled() && button->isVisibleTo(m_window.get()),
                 qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types into the password field through its key filter.
    void typePassword(const QString& text)
    {
        m_window->Edit1->setFocus();
        for (const QChar c : text) {
            // With Key_unknown and the character as its text, each event reaches the field's key
            // filter as a typed character would, unlike setText.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(m_window->Edit1, &press);
            QApplication::sendEvent(m_window->Edit1, &release);
        }
    }
    // Plays a sequence of user steps, written as words: "new" ("Neu"), "enc" and "dec" (the mode
    // buttons), "pw" (a password into the field), "run3" and "run4" (the run buttons).
    void perform(const QString& steps)
    {
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"new")
                click(m_window->Button7);
            else if (step == u"enc")
                click(m_window->Button1);
            else if (step == u"dec")
                click(m_window->Button2);
            else if (step == u"pw")
                m_window->Edit1->setText(QStringLiteral("Pass1"));
            else if (step == u"run3")
                click(m_window->Button3);
            else if (step == u"run4")
                click(m_window->Button4);
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    void encrypt(const QString& text, const QString& password)
    {
        click(m_window->Button7);
        click(m_window->Button1);
        m_window->Memo1->setPlainText(text);
        // The limit is raised to 10 before the password is set, so a spinner left at a lower value
        // from earlier steps does not matter.
        m_window->RzSpinner1->setValue(10);
        m_window->Edit1->setText(password);
        click(m_window->Button3);
    }
    void decrypt(const QString& encoded, const QString& password)
    {
        click(m_window->Button7);
        click(m_window->Button2);
        m_window->Memo2->setPlainText(encoded);
        m_window->Edit1->setText(password);
        click(m_window->Button4);
    }

private:
    QTemporaryDir m_dir;
    testing::MessageRecorder m_messages;
    std::unique_ptr<TForm1> m_window;
};
