// The main window's part of the views of the method: "Alle Stufen..." and
// "Informationsgehalt..." in the Extras menu, each over the texts in use and
// the options as they are when it is opened.
#include <QAction>
#include "ControlPanel.h"
#include <QGuiApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <functional>

#include "Quillor1.h"
#include "ui/common/Cp1252.h"
#include "ui/common/HelpTopics.h"
#include "ui/dialogs/Options.h"
#include "ui/printing/Printing.h"
#include "ui/widgets/TextArea.h"
#include "ui/views/AllDegreesWindow.h"
#include "ui/views/InformationWindow.h"
#include "ui/views/OriginColours.h"
#include "ui/views/OriginPanel.h"

namespace quillor {

namespace {

// Calls back when the widget it watches is enabled or disabled.
class EnabledWatcher : public QObject {
public:
    EnabledWatcher(QWidget* watched, std::function<void(bool)> changed)
        : QObject(watched), watched_(watched), changed_(std::move(changed))
    {
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched_ && event->type() == QEvent::EnabledChange) changed_(watched_->isEnabled());
        return false;
    }

private:
    QWidget* watched_;
    std::function<void(bool)> changed_;
};

}  // namespace

void TForm1::CreateViewsMenu()
{
    auto action = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = Extras1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Extras1->addSeparator()->setObjectName(QStringLiteral("N8"));
    HerkunftEinfaerben1 =
        action("HerkunftEinfaerben1", QStringLiteral("&Herkunft einfärben"), &TForm1::HerkunftEinfaerben1Click);
    HerkunftEinfaerben1->setCheckable(true);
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

void TForm1::CreateOriginPanel(QWidget* client)
{
    originPanel_ = new OriginPanel(client);
    originPanel_->setProperty("helpContext", OriginHelpContext);
    connect(Memo1, &TextArea::characterChosen, this, &TForm1::ShowOrigin);
    // A run that goes on (or a new one) takes the text area's caret away, and the panel with it.
    auto* watcher = new EnabledWatcher(Memo1, [this](bool enabled) {
        if (!enabled) HideOrigin();
    });
    Memo1->installEventFilter(watcher);
}

int TForm1::OriginPanelHeight() const
{
    return originPanel_ && !originPanel_->isHidden() ? originPanel_->sizeHint().height() + 8 : 0;
}

void TForm1::ShowOrigin(int position)
{
    const bool was = !originPanel_->isHidden();
    originPanel_->Show(DescribeOrigin(engine_, position));
    if (was != !originPanel_->isHidden() || was) FormResize();
}

void TForm1::HideOrigin()
{
    if (!originPanel_ || originPanel_->isHidden()) return;
    originPanel_->Show({});
    FormResize();
}

void TForm1::HerkunftEinfaerben1Click() { ShowOriginColours(); }

// The text area lays each character on its text's colour, and each counter row's
// name is the legend; the print is made from the text alone and stays plain.
void TForm1::ShowOriginColours()
{
    const bool on = HerkunftEinfaerben1->isChecked();
    std::vector<QColor> legend;
    if (on) {
        // The rows' names are written in the window's text colour.
        const QColor names = palette().color(QPalette::WindowText);
        for (int t = 1; t <= 4; ++t) legend.push_back(OriginBackground(TextNumber(t), names));
    }
    Panel2->ShowRowColours(legend);
    if (!on) {
        Memo1->setCharacterBackground({});
        return;
    }
    Memo1->setCharacterBackground([this](int position) {
        const std::vector<Origin>& origins = engine_.Origins();
        if (position < 0 || position >= static_cast<int>(origins.size())) return QColor();
        const Origin& o = origins[static_cast<std::size_t>(position)];
        if (o.text.Number() == 0) return QColor();  // a letter drawn, from no text
        if (originColoursFor_ != Memo1->textColor()) {
            originColoursFor_ = Memo1->textColor();
            for (int t = 1; t <= static_cast<int>(originColours_.size()); ++t)
                originColours_[t - 1] = OriginBackground(TextNumber(t), originColoursFor_);
        }
        return originColours_[o.text.Index() % originColours_.size()];
    });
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
