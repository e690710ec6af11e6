// The main window's part of the views of the method: "Alle Stufen..." and
// "Informationsgehalt..." in the Extras menu, each over the texts in use and
// the options as they are when it is opened.
#include <QAction>
#include "ControlPanel.h"
#include <QGuiApplication>
#include <QMenu>

#include "Quillor1.h"
#include "ui/common/Cp1252.h"
#include "ui/dialogs/Options.h"
#include "ui/printing/Printing.h"
#include "ui/widgets/TextArea.h"
#include "ui/views/AllDegreesWindow.h"
#include "ui/views/InformationWindow.h"

namespace quillor {

void TForm1::CreateViewsMenu()
{
    auto action = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = Extras1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Extras1->addSeparator()->setObjectName(QStringLiteral("N8"));
    AlleStufen1 = action("AlleStufen1", QStringLiteral("&Alle Stufen..."), &TForm1::AlleStufen1Click);
    Informationsgehalt1 =
        action("Informationsgehalt1", QStringLiteral("&Informationsgehalt..."), &TForm1::Informationsgehalt1Click);
}

QString TForm1::TextsInUseShown() const
{
    if (ownTexts_.empty()) return QStringLiteral("Mitgelieferte Basistexte");
    QStringList names;
    for (const ChosenText& t : ownTexts_) names << t.FileName();
    return QStringLiteral("Eigene Texte: ") + names.join(QStringLiteral(", "));
}

QStringList TForm1::OwnTextNames() const
{
    QStringList names;
    for (const ChosenText& t : ownTexts_) names << t.FileName();
    return names;
}

void TForm1::AlleStufen1Click()
{
    AllDegreesWindow window(engine_, {BtnBottomDlg_.CaseSensitive(), BtnBottomDlg_.EndsWithPoint()}, Memo1->font(),
                            PrintFooter(OwnTextNames()),
                            [this](Installation found) { FatalInstallError(InstallationMessage(found)); }, this);
    window.NewSeed();
    window.exec();
}

void TForm1::Informationsgehalt1Click()
{
    const bool caseSensitive = BtnBottomDlg_.CaseSensitive();
    std::vector<EntropyRow> rows;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Installation found = engine_.MeasureInformation(caseSensitive, rows);
    QGuiApplication::restoreOverrideCursor();
    if (found != Installation::Intact) FatalInstallError(InstallationMessage(found));
    InformationWindow window(std::move(rows), Panel2->Degree(), caseSensitive, TextsInUseShown(),
                             PrintFooter(OwnTextNames()), this);
    window.exec();
}

}  // namespace quillor
