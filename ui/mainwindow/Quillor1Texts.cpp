// The main window's part of own texts: choosing them and going back to the
// shipped ones, the counter rows and the group title that show which are in
// use, the check at Start, and the choice kept in the settings file.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include "Quillor1.h"
#include "ControlPanel.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/dialogs/FileDialog.h"

namespace quillor {

void TForm1::EigeneTexte1Click()
{
    if (RunHeld()) return;
    QFileDialog dialog(this, QStringLiteral("Eigene Texte wählen (einen bis vier)"));
    dialog.setObjectName(QStringLiteral("EigeneTexteDialog"));
    PrepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("Texte (*.txt)"), QStringLiteral("Alle Dateien (*)")});
    dialog.setDirectory(ownTexts_.empty() ? QDir::homePath() : QFileInfo(ownTexts_.front().Path).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString problem = UseOwnTextFiles(dialog.selectedFiles());
    if (!problem.isEmpty())
        ShowOkBox(this, QMessageBox::Warning, ErrorTitle, problem + QStringLiteral("\n\nEs bleibt bei den bisherigen Texten."));
}

void TForm1::MitgelieferteTexte1Click()
{
    if (RunHeld() || ownTexts_.empty()) return;
    engine_.UseShippedTexts();
    ownTexts_.clear();
    ShowTextSet();
}

QString TForm1::UseOwnTextFiles(const QStringList& paths) { return UseOwnTextPaths(FileSystemPaths(paths)); }

QString TForm1::UseOwnTextPaths(const std::vector<std::string>& paths)
{
    // A held run reads the texts it began with to its end.
    if (RunHeld())
        return QStringLiteral("Die Texte lassen sich nur wechseln, wenn kein Text entsteht oder angehalten ist.");
    std::vector<OwnText> texts;
    std::vector<ChosenText> chosen;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString problem = ReadOwnTexts(paths, texts, chosen);
    std::string error;
    if (problem.isEmpty() && !engine_.UseOwnTexts(std::move(texts), error))
        problem = QStringLiteral("Quillor kann die Texte nicht bereithalten (%1).").arg(QString::fromLocal8Bit(error));
    QGuiApplication::restoreOverrideCursor();
    if (!problem.isEmpty()) return problem;
    ownTexts_ = std::move(chosen);
    ShowTextSet();
    return {};
}

// At start-up the shipped texts are in use. Stored own texts still there take
// their place, and a text gone since is named once the about box has gone;
// texts that cannot serve leave the shipped ones in use, and say why.
void TForm1::UseStoredOwnTexts(const std::vector<std::string>& paths)
{
    if (paths.empty()) return;
    std::vector<std::string> there;
    QStringList gone;
    for (const std::string& path : paths) {
        if (FileIsGone(path)) gone << GoneMessage(path);
        else there.push_back(path);
    }
    const QString problem = there.empty() ? QString() : UseOwnTextPaths(there);
    if (!problem.isEmpty()) gone << problem;
    if (gone.isEmpty()) return;
    startupNotice_ = {gone.join(u'\n') + (ownTexts_.empty()
                                              ? QStringLiteral("\n\nQuillor verwendet die mitgelieferten Texte.")
                                              : QStringLiteral("\n\nQuillor verwendet die übrigen eigenen Texte.")),
                      false};
}

// Texts named on the command line are read instead of the stored ones; when
// they cannot serve, the stored ones (or the shipped) stay in use, and the
// refusal comes after the about box, saying which texts are in use.
void TForm1::UseStartOrStoredTexts(const std::vector<std::string>& stored)
{
    if (startTexts_.empty()) return UseStoredOwnTexts(stored);
    const QString problem = UseOwnTextPaths(std::exchange(startTexts_, {}));
    if (problem.isEmpty()) return;
    UseStoredOwnTexts(stored);
    const QString inUse = !startupNotice_.text.isEmpty() ? startupNotice_.text
                          : ownTexts_.empty()            ? QStringLiteral("Quillor verwendet die mitgelieferten Texte.")
                                              : QStringLiteral("Quillor verwendet die zuletzt gewählten eigenen Texte.");
    startupNotice_ = {problem + QStringLiteral("\n\n") + inUse, true};
}

void TForm1::ShowTextSet()
{
    HideOrigin();  // it spoke of the texts given up
    Panel2->ShowTexts(ownTexts_);
    EnableTextChoice();
}

void TForm1::EnableTextChoice()
{
    EigeneTexte1->setEnabled(!RunHeld());
    MitgelieferteTexte1->setEnabled(!RunHeld() && !ownTexts_.empty());
}

// Degrees 0 and 1 read no text; the others need texts that can serve them.
bool TForm1::TextsServeTheDegree()
{
    if (engine_.RunState() != rsReady && engine_.RunState() != rsPaused) return true;  // Start does nothing then
    const QString problem = TooSmallMessage(ownTexts_, Panel2->Degree());
    if (problem.isEmpty()) return true;
    ShowOkBox(this, QMessageBox::Warning, ErrorTitle, problem);
    return false;
}

}  // namespace quillor
