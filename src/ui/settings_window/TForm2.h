#pragma once

#include <QWidget>

// The settings window: hidden until the user opens it; the settings record save closes it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
};
