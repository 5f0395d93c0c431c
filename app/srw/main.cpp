// srw: the windows program. Start-up lives in the shell's windows library.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("srw");
    label.show();
    return app.exec();
}
