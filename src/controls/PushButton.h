#pragma once

#include <QPushButton>

namespace controls {

// A push button that Enter presses as well as Space, as on every desktop: a focused button is
// pressed by either key. Being pressed by Enter does not make it a default button.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace controls
