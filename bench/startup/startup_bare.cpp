// The reference start-up: a bare Qt program that shows one window holding one QPlainTextEdit.
// It ends through the same plugin as the program.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPlainTextEdit window;
    window.resize(410, 600);
    window.show();
    return application.exec();
}
