// The chart of the information per character: F0 to F12 as bars in bits, the
// degree in use marked, and the share of contexts seen only once as a line on
// a scale of its own, so that a small value at a high degree is read as what
// the texts leave to choose, not as the language's. Drawn by us: on screen and
// on the printed page alike.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "entropy.h"

class QPainter;

namespace quillor {

// Four colours that colour-blind readers tell apart (Okabe and Ito).
inline const QColor ChartBarColor{0x00, 0x72, 0xB2};     // blue
inline const QColor ChartMarkedColor{0xE6, 0x9F, 0x00};  // orange: the degree in use
inline const QColor ChartOnceColor{0xD5, 0x5E, 0x00};    // vermilion: contexts seen once

// The bar of F_n in a chart drawn into `area`, for the tests and the marking.
QRect ChartBar(const QRect& area, const std::vector<EntropyRow>& rows, int n);

// degree: the degree in use, marked; outside 0 to 12 none is.
void DrawInformationChart(QPainter& painter, const QRect& area, const std::vector<EntropyRow>& rows, int degree);

// The share of contexts of F_n's length seen once, 0 to 1.
double OnceShare(const EntropyRow& row);

class InformationChart : public QWidget {
    Q_OBJECT

public:
    explicit InformationChart(QWidget* parent = nullptr);
    void SetRows(std::vector<EntropyRow> rows, int degree);
    QSize sizeHint() const override { return {520, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<EntropyRow> rows_;
    int degree_ = -1;
};

}  // namespace quillor
