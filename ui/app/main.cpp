// Quillor: start-up.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/dialogs/Options.h"
#include "ui/mainwindow/Quillor1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(quillor::ApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("quillor"));

    // Qt's own dialogs (font, colour, print) speak German like the rest.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    TForm1 form1;
    TAboutBox aboutBox(&form1);
    TBtnBottomDlg options(&form1);
    form1.SetDialogs(&aboutBox, &options);

    // Other windows (the help viewer) may still be open: closing the main window ends Quillor.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&form1, &TForm1::Closed, &app, &QApplication::quit, Qt::QueuedConnection);

    form1.show();
    return app.exec();
}
