// "Herkunft": where one character of the text came from, shown below the
// counters while a run is paused or after it has ended. For the book method the
// text's name and line, that line (and the next, where the search's window
// joined them) with the context and the character after it marked, and how many
// lines the search read; for degrees 0 and 1 the draw. Screen readers read it.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <vector>

#include "engine.h"

class QLabel;

namespace quillor {

// What the panel says of one character, as rich text and as plain text.
struct OriginShown {
    QString Heading;      // where from, in one line
    QStringList Lines;    // the text's lines with the marks (rich text); none for a draw
    QString Plain;        // all of it for a screen reader
};

// The origin of the character at `position` of the engine's last run; empty
// when it has none (no run, or a run of no degree).
OriginShown DescribeOrigin(const Engine& engine, int position);

class OriginPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit OriginPanel(QWidget* parent = nullptr);
    // Shows what is said of a character, or hides the panel for an empty one.
    void Show(const OriginShown& shown);
    QString PlainText() const { return plain_; }

private:
    QLabel* heading_;
    QLabel* lines_;
    QString plain_;
};

}  // namespace quillor
