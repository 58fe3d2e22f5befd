#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Quorvale 98: the main window is being built."));
    placeholder.setWindowTitle(QStringLiteral("Quorvale 98"));
    placeholder.show();
    return app.exec();
}
