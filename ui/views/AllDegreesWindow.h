// "Alle Stufen": a sample of every degree from 0 to 12, each under its name,
// all from one seed that the window shows, made from the texts in use with the
// options of the run; "Neu" draws another seed. Like the table of
// approximations in teaching books. The samples can be copied and printed.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPrinter>
#include <functional>
#include <vector>

#include "samples.h"
#include "ViewEngine.h"

class QLabel;
class QPainter;
class QSpinBox;
class QTextBrowser;
class QPushButton;

namespace quillor {

// What the samples are made with, as the options dialog holds it.
struct SampleSwitches {
    bool CaseSensitive = true;
    bool EndWithPoint = false;
};

class AllDegreesWindow : public QDialog {
    Q_OBJECT

public:
    // broken: the texts are missing or changed (the program ends there).
    AllDegreesWindow(const Engine& window, SampleSwitches switches, const QFont& textFont, const QString& footer,
                     std::function<void(Installation)> broken, QWidget* parent = nullptr);

    // The samples from this seed, at the length chosen.
    void Make(std::uint32_t seed);
    std::uint32_t Seed() const { return seed_; }
    const std::vector<DegreeSample>& Samples() const { return samples_; }
    // All of it as one text, as copied.
    QString Text() const;
    // "Neu": the samples from another seed.
    void NewSeed();

private:
    void Copy();
    void Print();
    void Show();

    ViewEngine views_;
    SampleSwitches switches_;
    QFont textFont_;
    QString footer_;
    std::function<void(Installation)> broken_;
    std::uint32_t seed_ = 0;
    std::vector<DegreeSample> samples_;
    QSpinBox* length_;
    QLabel* seedLabel_;
    QTextBrowser* view_;
    QPrinter printer_{QPrinter::HighResolution};
};

// The samples on one page: each name, and its sample wrapped below it, in the
// text's font as large as lets all of them fit (10 points at most).
void DrawAllDegreesPage(QPainter& painter, const QRect& page, const QString& heading,
                        const std::vector<DegreeSample>& samples, const Engine& engine, const QFont& textFont,
                        const QString& footer);

}  // namespace quillor
