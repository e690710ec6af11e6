// The progress gauge: a blue bar on white, as wide as the share done, with that
// share as a percentage on top.
#pragma once

#include <QString>
#include <QWidget>

namespace quillor {

class Gauge : public QWidget {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent = nullptr);

    // A negative maximum is refused and changes nothing; the caller shows RangeMessage().
    bool setMaxValue(int max);
    int maxValue() const { return max_; }
    static QString RangeMessage();

    // Clamped into 0 .. maxValue().
    void setProgress(int progress);
    int progress() const { return progress_; }
    // trunc(progress * 100 / max), 0 when the maximum is 0.
    int percent() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void showPercent();

    int max_ = 100;
    int progress_ = 0;
    int shownPercent_ = 0;
};

}  // namespace quillor
