#include "ui/settings_window/TForm2.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    resize(271, 274);
}
