// Quillor: start-up.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Program.h"
#include "ui/common/Texts.h"

namespace {

// The file system's bytes; empty when the folder has gone.
std::string CurrentDirectory()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

int Print(const std::string& text)
{
    std::cout << text << std::flush;
    if (std::cout) return 0;
    std::cerr << "quillor: cannot write to standard output\n";
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit the settings file's write is to fail and be shown in
    // the error box, not end Quillor unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    const quillor::CommandLine line =
        quillor::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), CurrentDirectory());
    switch (line.Result) {
    case quillor::CommandLine::Outcome::Help: return Print(quillor::HelpText());
    case quillor::CommandLine::Outcome::Version: return Print(quillor::VersionText());
    case quillor::CommandLine::Outcome::Error: std::cerr << "quillor: " << line.Error << '\n'; return 2;
    case quillor::CommandLine::Outcome::Run: break;
    }

    // Qt sees its own options alone, so that a file named like one stays a file.
    std::vector<std::string> qtArguments{argv[0]};
    qtArguments.insert(qtArguments.end(), line.QtArguments.begin(), line.QtArguments.end());
    std::vector<char*> qtArgv;
    for (std::string& a : qtArguments) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(quillor::ApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("quillor"));

    // Qt's own dialogs (font, colour, print) speak German like the rest.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    quillor::Program program;
    program.Form1().UseTextsAtStart(line.Files);

    // Other windows (the help viewer) may still be open: closing the main window ends Quillor.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&program.Form1(), &quillor::TForm1::Closed, &app, &QApplication::quit, Qt::QueuedConnection);

    program.Form1().show();
    return app.exec();
}
