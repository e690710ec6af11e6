#include "HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "settings/Places.h"
#include "ui/common/Icon.h"

namespace quillor {

namespace {

// The viewer's size as it opens, before a screen's room is considered.
constexpr QSize ViewerSize(660, 600);
// Apart from the screen's edges and from the box it was opened from.
constexpr int PlaceMargin = 8;
// Narrower or lower than this, the help would be hard to read.
constexpr QSize ReadableSize(300, 320);

}  // namespace

QString HelpTopicAnchor(int context) { return QStringLiteral("topic%1").arg(context); }

bool HasAnchor(const QTextDocument& document, const QString& name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(name)) return true;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    }
    return false;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quillor - Hilfe"));
    setWindowIcon(ProgramIconImage());
    // Closing the main window ends Quillor even while the help is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(ViewerSize);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("HelpToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setMovable(false);
    back_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Zurück"));
    back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                  QStringLiteral("&Vorwärts"));
    forward_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    contents_ = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Inhalt"));
    contents_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(browser_);

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents_, &QAction::triggered, this, &HelpViewer::ShowContents);
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpViewer::UpdateActions);
    UpdateActions();
}

void HelpViewer::ShowTopic(const QString& path, const QString& anchor)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const bool fresh = path_ != url.toLocalFile();
    path_ = url.toLocalFile();
    // Whether the anchor exists is known only once the document is loaded.
    if (fresh) {
        url.setFragment(anchor);
        browser_->setSource(url, QTextDocument::HtmlResource);
        if (!HasAnchor(*browser_->document(), anchor)) {
            url.setFragment(HelpContentsAnchor);
            browser_->setSource(url, QTextDocument::HtmlResource);
            browser_->clearHistory();  // no way back to a topic that is not there
        }
    } else {
        url.setFragment(HasAnchor(*browser_->document(), anchor) ? anchor : HelpContentsAnchor);
        browser_->setSource(url, QTextDocument::HtmlResource);
    }
    UpdateActions();
}

void HelpViewer::ShowContents()
{
    if (!path_.isEmpty()) ShowTopic(path_, HelpContentsAnchor);
}

void HelpViewer::ShowMissingFile(const QString& helpFile, const QStringList& searched)
{
    QString places;
    for (const QString& place : searched)
        places += QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(place).toHtmlEscaped());
    browser_->setHtml(QStringLiteral("<h2>Hilfe nicht verfügbar</h2>"
                                     "<p>Die Hilfedatei %1 wurde nicht gefunden.</p>"
                                     "<p>Gesucht wurde hier:</p><ul>%2</ul>"
                                     "<p>Installieren Sie Quillor neu, oder starten Sie es in dem Ordner, "
                                     "in dem seine Basistexte und die Hilfedatei liegen.</p>")
                          .arg(helpFile.toHtmlEscaped(), places));
    // The history belongs to a document that is gone; the next call loads it afresh.
    browser_->clearHistory();
    path_.clear();
    UpdateActions();
}

QString HelpViewer::CurrentAnchor() const
{
    return path_.isEmpty() ? QString() : browser_->source().fragment();
}

void HelpViewer::UpdateActions()
{
    back_->setEnabled(!path_.isEmpty() && browser_->isBackwardAvailable());
    forward_->setEnabled(!path_.isEmpty() && browser_->isForwardAvailable());
    contents_->setEnabled(!path_.isEmpty());
}

// ---------------------------------------------------------------- finding the file

QStringList HelpFileSearchPlaces(const QString& helpFile)
{
    if (helpFile.contains(u'/') || QDir::isAbsolutePath(helpFile)) return {helpFile};
    const QString exeDir = QCoreApplication::applicationDirPath();
    return {
        QDir::current().absoluteFilePath(helpFile),
        QDir(exeDir).absoluteFilePath(helpFile),
        QDir(QString::fromStdString(DataFolderBeside(exeDir.toStdString()))).absoluteFilePath(helpFile),
    };
}

QString HelpFilePath(const QString& helpFile)
{
    for (const QString& place : HelpFileSearchPlaces(helpFile)) {
        const QFileInfo info(place);
        if (info.isFile() && info.isReadable()) return info.absoluteFilePath();
    }
    return {};
}

// ---------------------------------------------------------------- the one viewer

namespace {

QPointer<HelpViewer> theViewer;

HelpViewer* Viewer()
{
    if (!theViewer) {
        theViewer = new HelpViewer;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, theViewer.data(), [] { delete theViewer; });
    }
    return theViewer;
}

// An application-modal box blocks every window that is not its own. The viewer
// therefore becomes a transient window of the modal box that is open (so it stays
// usable and above it), or else of its owner's window (so it stays alongside).
void AttachTo(HelpViewer* viewer, QWidget* owner)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && owner) parent = owner->window();
    if (parent == viewer) parent = nullptr;
    if (parent) parent->winId();  // make sure it has its native window
    viewer->winId();
    QWindow* window = viewer->windowHandle();
    QWindow* parentWindow = parent ? parent->windowHandle() : nullptr;
    if (window->transientParent() == parentWindow) return;
    // The window manager learns of a new transient parent only when the window is mapped.
    const bool wasVisible = viewer->isVisible();
    if (wasVisible) viewer->hide();
    window->setTransientParent(parentWindow);
}

}  // namespace

namespace {

// Each time it opens, and when it would cover the box it was opened from (the
// modal box that is open, else its owner's window), the viewer moves beside it.
void PlaceBeside(HelpViewer* viewer, QWidget* owner)
{
    QWidget* from = QApplication::activeModalWidget();
    if (!from && owner) from = owner->window();
    if (!from || from == viewer || !from->screen()) return;
    if (viewer->isVisible() && !viewer->frameGeometry().intersects(from->frameGeometry())) return;
    // The viewer's frame will be as thick as the box's; what is set is the
    // inside, as the viewer's frame may not be known yet.
    const QRect frame = from->frameGeometry();
    const QSize decoration = frame.size() - from->geometry().size();
    const QRect place = HelpPlace(from->screen()->availableGeometry(), frame, ViewerSize + decoration);
    viewer->setGeometry(QRect(place.topLeft() + (from->geometry().topLeft() - frame.topLeft()), place.size() - decoration));
}

}  // namespace

QRect HelpPlace(const QRect& room, const QRect& from, const QSize& wanted)
{
    const QRect inside = room.adjusted(PlaceMargin, PlaceMargin, -PlaceMargin, -PlaceMargin);
    const QSize size = wanted.boundedTo(inside.size());
    const auto clampX = [&](int x, int w) { return std::clamp(x, inside.left(), std::max(inside.left(), inside.right() + 1 - w)); };
    const auto clampY = [&](int y, int h) { return std::clamp(y, inside.top(), std::max(inside.top(), inside.bottom() + 1 - h)); };

    const int right = inside.right() - from.right() - PlaceMargin;  // the free width beside the box
    const int left = from.left() - inside.left() - PlaceMargin;
    const int below = inside.bottom() - from.bottom() - PlaceMargin;
    const int above = from.top() - inside.top() - PlaceMargin;
    if (std::max(right, left) >= ReadableSize.width()) {
        // Whole on the right, whole on the left, then narrowed, right before left.
        const bool toTheRight = right >= size.width() || (left < size.width() && right >= ReadableSize.width());
        const int w = std::min(size.width(), toTheRight ? right : left);
        const int x = toTheRight ? from.right() + 1 + PlaceMargin : from.left() - PlaceMargin - w;
        return {x, clampY(from.top(), size.height()), w, size.height()};
    }
    if (std::max(below, above) >= ReadableSize.height()) {
        const bool downward = below >= size.height() || (above < size.height() && below >= ReadableSize.height());
        const int h = std::min(size.height(), downward ? below : above);
        const int y = downward ? from.bottom() + 1 + PlaceMargin : from.top() - PlaceMargin - h;
        return {clampX(from.left(), size.width()), y, size.width(), h};
    }
    // No room beside it: over its side toward the wider free edge, as little of it as can be.
    const int w = std::max(std::min(size.width(), ReadableSize.width()), std::max(right, left));
    const int x = right >= left ? inside.right() + 1 - w : inside.left();
    return {x, clampY(from.top(), size.height()), w, size.height()};
}

bool WinHelp(QWidget* owner, const QString& helpFile, int command, int data)
{
    HelpViewer* viewer = Viewer();
    AttachTo(viewer, owner);
    PlaceBeside(viewer, owner);
    // Shown before the document is set: only a visible browser scrolls to its anchor at once.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();

    const QString path = HelpFilePath(helpFile);
    if (path.isEmpty()) {
        viewer->ShowMissingFile(helpFile, HelpFileSearchPlaces(helpFile));
        return false;
    }
    viewer->ShowTopic(path, command == HELP_CONTEXT ? HelpTopicAnchor(data) : HelpContentsAnchor);
    return true;
}

HelpViewer* ActiveHelpViewer()
{
    return theViewer && theViewer->isVisible() ? theViewer.data() : nullptr;
}

}  // namespace quillor
