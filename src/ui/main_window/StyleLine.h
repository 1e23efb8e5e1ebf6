#pragma once

#include <QLabel>

// The style line at the top of the main window: the name of the style in force, in bold navy on
// the window's colour. Where a style's window colour is too dark for navy to be read, the line
// takes a colour of the style that is: its link colour, else its window text; where none is, the
// one that comes nearest.
class StyleLine : public QLabel
{
public:
    explicit StyleLine(QWidget* parent = nullptr);

    // The colour the text is drawn in, for the colours in force.
    QColor textColour() const;

    static const QColor Navy;

protected:
    void paintEvent(QPaintEvent* event) override;
};
