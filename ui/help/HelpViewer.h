// Our stand-in for the Windows help program: the help file "QUILLOR.HLP" (one
// HTML document) in a window of its own, opened at its contents or at the topic
// of a help context number.
#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QTextBrowser;
class QTextDocument;

namespace quillor {

enum HelpCommand { HELP_CONTEXT = 1, HELP_CONTENTS = 3 };

// The anchors of the document: the contents, and "topicN" for context N.
inline const QString HelpContentsAnchor = QStringLiteral("inhalt");
QString HelpTopicAnchor(int context);
bool HasAnchor(const QTextDocument& document, const QString& name);

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // The document at path, scrolled to the anchor; an anchor it lacks gives the contents.
    void ShowTopic(const QString& path, const QString& anchor);
    // The German message for a help file that is not there.
    void ShowMissingFile(const QString& helpFile, const QStringList& searched);
    void ShowContents();

    QTextBrowser* Browser() const { return browser_; }
    // The anchor scrolled to; empty while the missing-file message is shown.
    QString CurrentAnchor() const;

private:
    void UpdateActions();

    QTextBrowser* browser_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QString path_;  // the document shown; empty for the message
};

// The WinHelp-like entry point: shows the contents of the help file, or the topic
// of context number data for HELP_CONTEXT (an unknown number shows the contents).
// One viewer serves all calls; it is not modal, and a modal box that is open (the
// fatal error's "&Hilfe") does not block it. Returns false when the file was not
// found; the viewer then says so itself, so the caller has nothing to answer.
bool WinHelp(QWidget* owner, const QString& helpFile, int command, int data);

// A bare name is looked for where Quillor's data lives, in this order: the current
// directory (Quillor is started in the folder of its base texts, which it reads
// from there too), the folder of the executable, and the data folder beside it
// as installed (DataFolderBeside). A name with a folder in it is taken as it is.
// The places, in order:
QStringList HelpFileSearchPlaces(const QString& helpFile);
// The first place that holds a readable file, or empty when none does.
QString HelpFilePath(const QString& helpFile);

// The viewer when it is shown, else nullptr.
HelpViewer* ActiveHelpViewer();

// Where the viewer's frame goes, wanted as large as it asks, opened from the box
// at from (frames, in screen coordinates) on a screen whose free area is room:
// beside the box where there is room enough to read, whole before narrowed and
// right before left, else below or above it in the same way, shrunk to the room;
// only where none of these has room, over the box's side nearer a wider screen
// edge. Never at the screen's very edge, never off it.
QRect HelpPlace(const QRect& room, const QRect& from, const QSize& wanted);

}  // namespace quillor
