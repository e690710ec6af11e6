// "Informationsgehalt": how many bits a character carries once the characters
// before it are known, F0 to F12 over the texts in use and the case switch,
// as a chart with the degree in use marked, the figures in a table beside it,
// and a sentence on what falling values mean. It can be printed.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <vector>

#include "engine.h"

class QLabel;
class QPainter;
class QTableWidget;

namespace quillor {

class InformationChart;

// What falling values mean, for the window and the page.
QString InformationMeaning();

class InformationWindow : public QDialog {
    Q_OBJECT

public:
    // rows: the engine's figures for the texts in use (MeasureInformation);
    // textsShown: which texts, for the caption line.
    InformationWindow(std::vector<EntropyRow> rows, int degree, bool caseSensitive, const QString& textsShown,
                      const QString& footer, QWidget* parent = nullptr);

    const std::vector<EntropyRow>& Rows() const { return rows_; }

private:
    void Print();

    std::vector<EntropyRow> rows_;
    int degree_;
    QString caption_;
    QString footer_;
    QPrinter printer_{QPrinter::HighResolution};
};

// The view on one page: the caption, the chart, the table and the sentence.
void DrawInformationPage(QPainter& painter, const QRect& page, const QString& caption,
                         const std::vector<EntropyRow>& rows, int degree, const QString& footer);

}  // namespace quillor
