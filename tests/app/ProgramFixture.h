#pragma once

#include "ui/main_window/MainWindowFixture.h"

#include "app/WindowWiring.h"
#include "ui/settings_window/TForm2.h"

#include <QListWidget>
#include <memory>

// The main window and the hidden settings window, as the program starts and wires them.
struct ProgramFixture
{
    MainWindowFixture f;
    std::unique_ptr<TForm2> settings;
    std::unique_ptr<WindowWiring> wiring;

    void start()
    {
        f.open();
        settings = std::make_unique<TForm2>();
        wiring = std::make_unique<WindowWiring>(f.w(), *settings);
    }
    ~ProgramFixture() { wiring.reset(); }

    // A file in the temporary program folder.
    QString path(const char* name) const { return f.folder() + QLatin1String(name); }

    // The style list's names, top to bottom.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < settings->ListBox1->count(); ++row)
            names.append(settings->ListBox1->item(row)->text());
        return names;
    }
    // Selects a listed style, as a click on it does.
    void choose(const QString& name)
    {
        const auto items = settings->ListBox1->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        settings->ListBox1->setCurrentItem(items.front());
    }
    // The texts of the message boxes of one kind shown so far.
    QStringList texts(desktop::messages::Kind kind)
    {
        QStringList found;
        for (const auto& message : f.messages().messages())
            if (message.kind == kind)
                found.append(message.text);
        return found;
    }
};
