// Quillor: start-up.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

#include "Program.h"
#include "ui/common/Texts.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit the settings file's write is to fail and be shown in
    // the error box, not end Quillor unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(quillor::ApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("quillor"));

    // Qt's own dialogs (font, colour, print) speak German like the rest.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    quillor::Program program;

    // Other windows (the help viewer) may still be open: closing the main window ends Quillor.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&program.Form1(), &quillor::TForm1::Closed, &app, &QApplication::quit, Qt::QueuedConnection);

    program.Form1().show();
    return app.exec();
}
