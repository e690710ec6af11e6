// The main window's part of own texts: choosing them and going back to the
// shipped ones, the counter rows and the group title that show which are in
// use, the check at Start, and the choice kept in the settings file.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeView>

#include "Quillor1.h"
#include "CounterLayout.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/ErrorBox.h"

namespace quillor {

namespace {

// Qt's dialog opens too narrow for its columns, which then show "28....KiB":
// it opens as large as its columns want, within the screen, and the name
// column takes the room the others leave.
void ShowFileColumns(QFileDialog& dialog)
{
    constexpr QSize Wanted(880, 540);
    QSize size = Wanted.expandedTo(dialog.sizeHint());
    if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

}  // namespace

void TForm1::EigeneTexte1Click()
{
    if (runDepth_ > 0) return;
    QFileDialog dialog(this, QStringLiteral("Eigene Texte wählen (einen bis vier)"));
    dialog.setObjectName(QStringLiteral("EigeneTexteDialog"));
    // Qt's own dialog everywhere, so that it looks and answers the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("Texte (*.txt)"), QStringLiteral("Alle Dateien (*)")});
    dialog.setDirectory(ownTexts_.empty() ? QDir::homePath() : QFileInfo(ownTexts_.front().Path).absolutePath());
    ShowFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString problem = UseOwnTextFiles(dialog.selectedFiles());
    if (!problem.isEmpty())
        ShowOkBox(this, QMessageBox::Warning, ErrorTitle, problem + QStringLiteral("\n\nEs bleibt bei den bisherigen Texten."));
}

void TForm1::MitgelieferteTexte1Click()
{
    if (runDepth_ > 0 || ownTexts_.empty()) return;
    engine_.UseShippedTexts();
    ownTexts_.clear();
    ShowTextSet();
}

QString TForm1::UseOwnTextFiles(const QStringList& paths) { return UseOwnTextPaths(FileSystemPaths(paths)); }

QString TForm1::UseOwnTextPaths(const std::vector<std::string>& paths)
{
    // A held run reads the texts it began with to its end.
    if (runDepth_ > 0)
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
    startupNotice_ = gone.join(u'\n') + (ownTexts_.empty()
                                             ? QStringLiteral("\n\nQuillor verwendet die mitgelieferten Texte.")
                                             : QStringLiteral("\n\nQuillor verwendet die übrigen eigenen Texte."));
}

void TForm1::ShowTextSet()
{
    const bool own = !ownTexts_.empty();
    const QString separator = QStringLiteral(" :");
    for (std::size_t i = 0; i < CaptionLabels.size(); ++i) {
        QLabel* caption = CaptionLabels[i];
        const bool shown = !own || i < ownTexts_.size();
        if (!own) {
            const QString row = QStringLiteral("Basistext %1").arg(i + 1);
            caption->setText(row + separator);
            caption->setToolTip(QString());
            NameRow(i, row);
        } else if (shown) {
            // A name that fits is shown whole, the numbers making room; a longer one
            // keeps its end, which tells "Aufsatz 1.txt" from "Aufsatz 2.txt".
            const QFontMetrics metrics(caption->font());
            const int widestNumber = PassLabels[i]->fontMetrics().horizontalAdvance(QStringLiteral("2147483647"));
            const int room = CounterCaptionRoom(GroupBox1->contentsRect().right() - 2, widestNumber) -
                             metrics.horizontalAdvance(separator);
            caption->setText(metrics.elidedText(ownTexts_[i].FileName(), Qt::ElideMiddle, room) + separator);
            caption->setToolTip(ownTexts_[i].Path);
            NameRow(i, ownTexts_[i].FileName());
        }
        // Numbers of the texts used before say nothing of these.
        for (QLabel* label : {caption, PassLabels[i], HitLabels[i]}) label->setHidden(!shown);
        for (QLabel* number : {PassLabels[i], HitLabels[i]}) {
            number->setText(QStringLiteral("0"));
            FitValueLabel(number);
        }
    }
    PlaceCounterLabels();

    const QString title = QStringLiteral("Texteigenschaften");
    if (own) {
        QStringList names, paths;
        for (const ChosenText& t : ownTexts_) {
            names << t.FileName();
            paths << t.Path;
        }
        const QString full = title + QStringLiteral(" – eigene Texte: ") + names.join(QStringLiteral(", "));
        GroupBox3->setTitle(QFontMetrics(GroupBox3->font()).elidedText(full, Qt::ElideRight, GroupBox3->width() - 24));
        GroupBox3->setToolTip(QStringLiteral("Eigene Texte:\n") + paths.join(u'\n'));
    } else {
        GroupBox3->setTitle(title);
        GroupBox3->setToolTip(QString());
    }
    EnableTextChoice();
}

// What a screen reader says of the row's numbers.
void TForm1::NameRow(std::size_t row, const QString& name)
{
    PassLabels[row]->setAccessibleName(name + QStringLiteral(", Durchläufe"));
    HitLabels[row]->setAccessibleName(name + QStringLiteral(", Treffer"));
}

void TForm1::EnableTextChoice()
{
    EigeneTexte1->setEnabled(runDepth_ == 0);
    MitgelieferteTexte1->setEnabled(runDepth_ == 0 && !ownTexts_.empty());
}

// Degrees 0 and 1 read no text; the others need texts that can serve them.
bool TForm1::TextsServeTheDegree()
{
    if (engine_.RunState() != rsReady && engine_.RunState() != rsPaused) return true;  // Start does nothing then
    const QString problem = TooSmallMessage(ownTexts_, ComboBox1->currentIndex());
    if (problem.isEmpty()) return true;
    ShowOkBox(this, QMessageBox::Warning, ErrorTitle, problem);
    return false;
}

void TForm1::TextSourceBegins()
{
    printedTexts_.clear();
    if (!ReadsTexts(engine_.Order())) return;
    for (const ChosenText& t : ownTexts_) printedTexts_ << t.FileName();
}

}  // namespace quillor
