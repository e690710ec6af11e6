// The main window's part of saving the text: the file dialog with the choice of
// the file's form, and the file written in one replace, as the settings file is.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "Quillor1.h"
#include "cli/Cp1252Utf8.h"
#include "settings/FileReplace.h"
#include "ui/common/Cp1252.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/dialogs/FileDialog.h"
#include "ui/widgets/TextArea.h"

namespace quillor {

namespace {

// The two forms of a text file, offered as the dialog's file types.
const QString Utf8Type = QStringLiteral("Textdatei, UTF-8 (*.txt)");
const QString Cp1252Type = QStringLiteral("Textdatei, Windows-1252 mit CR LF (*.txt)");

// Why a file could not be written, as the system says it, in German.
QString Reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("Sie dürfen dort nicht schreiben");
    case EROFS: return QStringLiteral("der Datenträger ist schreibgeschützt");
    case ENOSPC: return QStringLiteral("auf dem Datenträger ist kein Platz mehr");
    case EDQUOT: return QStringLiteral("Ihr Speicherplatz auf dem Datenträger ist aufgebraucht");
    case EFBIG: return QStringLiteral("die Datei würde zu groß");
    case ENOENT: return QStringLiteral("den Ordner gibt es nicht");
    case ENOTDIR: return QStringLiteral("ein Teil des Pfades ist kein Ordner");
    case EISDIR: return QStringLiteral("dort steht ein Ordner");
    case EINVAL: return QStringLiteral("dort steht keine gewöhnliche Datei");
    case ELOOP: return QStringLiteral("die Verknüpfungen führen im Kreis");
    case ENAMETOOLONG: return QStringLiteral("der Name ist zu lang");
    case EIO: return QStringLiteral("der Datenträger meldet einen Fehler beim Schreiben");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// A name that says what the text is: its degree, as the print's header does.
QString SuggestedName(int order)
{
    if (const int words = WordDegreeOf(order)) return QStringLiteral("Quillor-Wörter-%1.txt").arg(words);
    if (order < 0) return QStringLiteral("Quillor-Text.txt");
    return QStringLiteral("Quillor-Grad-%1.txt").arg(order);
}

}  // namespace

void TForm1::TextSpeichern1Click()
{
    QFileDialog dialog(this, QStringLiteral("Text speichern"));
    dialog.setObjectName(QStringLiteral("TextSpeichernDialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Utf8Type, Cp1252Type});
    dialog.selectNameFilter(savedInCp1252_ ? Cp1252Type : Utf8Type);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(savedFolder_.isEmpty() ? QDir::homePath() : savedFolder_);
    dialog.selectFile(SuggestedName(engine_.Order()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    const bool cp1252 = dialog.selectedNameFilter() == Cp1252Type;
    savedFolder_ = QFileInfo(path).absolutePath();
    savedInCp1252_ = cp1252;

    // The text is the engine's, in Windows-1252 throughout (own texts with any
    // other character are refused when chosen), so either form holds all of it.
    // One line, ended as a text file's lines are; an empty text has none.
    const QString text = Memo1->text();
    std::string bytes;
    AppendInForm(bytes, text.isEmpty() ? std::string() : ToCp1252(text) + '\n',
                 cp1252 ? TextForm::Cp1252CrLf : TextForm::Utf8);
    const bool existed = QFileInfo::exists(path);
    FileReplacement file(QFile::encodeName(path).toStdString(), FileReplacement::Folders::MustExist);
    if (file.Write(bytes) && file.Commit()) return;
    QString message = QStringLiteral("Der Text kann nicht nach „%1“ geschrieben werden: %2.")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), Reason(file.Error()));
    if (existed) message += QStringLiteral(" Die Datei ist unverändert.");
    ShowErrorBox(this, message);
}

}  // namespace quillor
