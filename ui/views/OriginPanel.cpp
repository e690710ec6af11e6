#include "OriginPanel.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "ui/common/Cp1252.h"

namespace quillor {

namespace {

// So much of a long line is shown on either side of what is marked.
constexpr int Around = 36;

QString FileName(const Engine& engine, TextNumber text)
{
    const QString name = FromCp1252(engine.TextName(text));
    return name.mid(name.lastIndexOf(u'/') + 1);
}

QString LinesRead(std::uint32_t n)
{
    return n == 1 ? QStringLiteral("1 Zeile gelesen") : QStringLiteral("%1 Zeilen gelesen").arg(n);
}

QString Quoted(QChar c)
{
    if (c == u' ') return QStringLiteral("Leerzeichen");
    return QStringLiteral("\u201E") + c + QStringLiteral("\u201C");
}

// One line with the stretch [from, from + length) marked as the context and the
// character at mark as the one that followed it (-1: none in this line).
QString MarkedLine(const QString& line, int from, int length, int mark)
{
    const int first = std::max(0, std::min(from, mark < 0 ? from : mark) - Around);
    const int last = std::min<int>(line.size(), std::max(from + length, mark + 1) + Around);
    QString html = first > 0 ? QStringLiteral("\u2026") : QString();
    for (int i = first; i < last; ++i) {
        QString c = QString(line[i]).toHtmlEscaped();
        if (c == QStringLiteral(" ")) c = QStringLiteral("&nbsp;");
        if (i == mark)
            html += QStringLiteral("<b style=\"background-color:#E69F00\">") + c + QStringLiteral("</b>");
        else if (i >= from && i < from + length)
            html += QStringLiteral("<u style=\"background-color:#CDE8F8\">") + c + QStringLiteral("</u>");
        else
            html += c;
    }
    if (last < line.size()) html += QStringLiteral("\u2026");
    return html;
}

}  // namespace

OriginShown DescribeOrigin(const Engine& engine, int position)
{
    const std::vector<Origin>& origins = engine.Origins();
    if (position < 0 || position >= static_cast<int>(origins.size())) return {};
    const Origin& o = origins[position];
    const QLocale german(QLocale::German, QLocale::Germany);
    OriginShown shown;
    const QString what = QStringLiteral("Zeichen %1, %2").arg(position + 1).arg(Quoted(FromCp1252(o.shown)));
    if (o.way == Origin::Way::Uniform || o.way == Origin::Way::Frequency) {
        shown.Heading = what + (o.way == Origin::Way::Uniform ? QStringLiteral(": gleich wahrscheinlich gezogen")
                                                              : QStringLiteral(": nach seiner Häufigkeit gezogen")) +
                        QStringLiteral(", Wahrscheinlichkeit %1 %").arg(german.toString(o.chance * 100.0, 'f', 2));
        shown.Plain = shown.Heading;
        return shown;
    }
    const QString name = FileName(engine, o.text);
    const QString line = FromCp1252(engine.ReadTextLine(o.text, o.line));
    if (o.way == Origin::Way::Opening) {
        // The opening's lines were read for all of its characters, and counted with the first.
        shown.Heading = what + QStringLiteral(": Anfang des Textes, aus %1, Zeile %2, %3")
                                   .arg(name)
                                   .arg(o.line)
                                   .arg(LinesRead(origins.front().linesRead));
        const int at = static_cast<int>(o.column) - 1;
        shown.Lines << QStringLiteral("Zeile %1: ").arg(o.line) + MarkedLine(line, at, 0, at);
        shown.Plain = shown.Heading + QStringLiteral(". Zeile %1: %2").arg(o.line).arg(line);
        return shown;
    }
    // The context's n characters and the one after it, in the line and, past its
    // end and the blank that joins them, in the next.
    const int n = std::max(0, engine.Order() - 1);
    shown.Heading = what + QStringLiteral(": aus %1, Zeile %2, Spalte %3, %4")
                               .arg(name)
                               .arg(o.line)
                               .arg(o.column)
                               .arg(LinesRead(o.linesRead));
    int from = static_cast<int>(o.column) - 1;  // in the line; -1 is the blank in front of it
    QString first = line;
    if (from < 0) {
        first.prepend(u' ');
        from = 0;
    }
    const bool joined = o.nextText.Number() != 0;
    const int joint = first.size();  // the blank behind the line, where the window joins the next
    if (joined) first += QChar(0x23CE);  // the line break, as the blank that stands for it is shown
    const int end = from + n;            // the character that followed
    shown.Lines << QStringLiteral("Zeile %1: ").arg(o.line) +
                       MarkedLine(first, from, std::min(n, static_cast<int>(first.size()) - from),
                                  end < first.size() ? end : -1);
    QString plain = shown.Heading + QStringLiteral(". Zeile %1: %2").arg(o.line).arg(line);
    if (joined) {
        const QString next = FromCp1252(engine.ReadTextLine(o.nextText, o.nextLine));
        const int into = end - joint - 1;  // where the character stands in the next line; its context begins there too
        const QString where = o.nextText == o.text ? QStringLiteral("Zeile %1: ").arg(o.nextLine)
                                                   : QStringLiteral("%1, Zeile %2: ").arg(FileName(engine, o.nextText)).arg(o.nextLine);
        const int contextThere = std::max(0, into);
        shown.Lines << where + MarkedLine(next, 0, contextThere, into >= 0 ? into : -1);
        plain += QStringLiteral(". Weiter in ") + where + next;
    }
    shown.Plain = plain + QStringLiteral(".");
    return shown;
}

OriginPanel::OriginPanel(QWidget* parent) : QGroupBox(QStringLiteral("Herkunft"), parent)
{
    setObjectName(QStringLiteral("Herkunft"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(1);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("HerkunftOrt"));
    heading_->setTextFormat(Qt::PlainText);
    lines_ = new QLabel(this);
    lines_->setObjectName(QStringLiteral("HerkunftZeilen"));
    lines_->setTextFormat(Qt::RichText);
    // Line text is shown in a fixed-pitch font, so that the marks stand under what they mark.
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    lines_->setFont(fixed);
    layout->addWidget(heading_);
    layout->addWidget(lines_);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void OriginPanel::Show(const OriginShown& shown)
{
    plain_ = shown.Plain;
    if (shown.Heading.isEmpty()) {
        hide();
        return;
    }
    heading_->setText(shown.Heading);
    lines_->setText(shown.Lines.join(QStringLiteral("<br>")));
    lines_->setVisible(!shown.Lines.isEmpty());
    setAccessibleName(QStringLiteral("Herkunft"));
    setAccessibleDescription(shown.Plain);
    lines_->setAccessibleName(shown.Plain);
    show();
    // The panel changes while the focus stays in the text: a screen reader is told.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace quillor
