/*
 * Gives Qt the accessible interfaces for the text area, the gauge and the labels marked as showing
 * a value. Factory, installed once, picks the class by the object's type or, for a label, by a
 * property that MakeValueLabel sets. The two text classes share ReadOnlyText, which takes ranges
 * and counts from the whole() that each supplies. The interfaces keep no copy of text or value but
 * ask their widget at each call, so there is nothing here to update when the widget changes.
 */
#include "Accessible.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "ContextDisplay.h"
#include "Gauge.h"
#include "TextArea.h"

namespace quillor {

namespace {

// Dynamic property that tells Factory a label is to get ValueLabelAccessible; a label without it
// yields an invalid variant, which reads as false.
const char* const ValueLabelProperty = "quillorValueLabel";

// The parts of the text interface that a text nobody edits shares.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Qt asks here for further interfaces and receives an untyped pointer. The cast is needed
    // because the text interface is the second base class and may start at another address than
    // the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.selectableText = true;
        return s;
    }

    // The one source for ranges and the character count, so offsets given to a subclass must count
    // in this same string.
    virtual QString whole() const = 0;
    using QAccessibleWidget::text;
    // The end is settled first, then the start is held between 0 and that end, so the length is
    // never negative. In a text of ten characters (8, 20) gives the last two, (3, -1) everything
    // from the fourth on, and (5, 2) an empty string.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = whole();
        if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(whole().size()); }
    // No formatting is reported: the run is empty and stands at the offset asked for.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

// The label's value is its text (the context display's, the context itself,
// not the marks that show its blanks); its name, what the value is.
class ValueLabelAccessible : public ReadOnlyText {
public:
    explicit ValueLabelAccessible(QLabel* label) : ReadOnlyText(label, QAccessible::StaticText) {}
    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return whole();
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;
    QString whole() const override
    {
        if (const auto* display = qobject_cast<const ContextDisplay*>(label())) return display->context();
        return label()->text();
    }
    // A label has neither caret nor selection here, so the queries answer with zeros and the
    // setters do nothing; the interface's pure virtual methods must still be defined.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = label()->fontMetrics();
        const QString all = label()->text();  // as shown: one mark for each character
        if (offset < 0 || offset >= all.size()) return {};
        const int x = metrics.horizontalAdvance(all.left(offset));
        return {label()->mapToGlobal(QPoint(x, 0)), QSize(metrics.horizontalAdvance(all[offset]), label()->height())};
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
};

// The generated text: what it says, where its caret is, what is selected, and
// the lines as they are shown.
class TextAreaAccessible : public ReadOnlyText {
public:
    // The role is that of an editable text, while the readOnly state from ReadOnlyText tells a
    // screen reader that nothing can be typed.
    explicit TextAreaAccessible(TextArea* area) : ReadOnlyText(area, QAccessible::EditableText) {}
    TextArea* area() const { return static_cast<TextArea*>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = ReadOnlyText::state();
        s.multiLine = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return area()->text();
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;
    QString whole() const override { return area()->text(); }

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The text area has at most one selection, so index 0 is the only valid one; any other, or
        // an empty selection, leaves both offsets at 0.
        if (index != 0 || area()->selectionLength() == 0) return;
        *startOffset = area()->selectionStart();
        *endOffset = area()->selectionStart() + area()->selectionLength();
    }
    int selectionCount() const override { return area()->selectionLength() > 0 ? 1 : 0; }
    // With a single selection, adding one replaces the one there.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { area()->setCaretPosition(area()->caretPosition()); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // Qt passes a start and an end, the text area takes a start and a length: 3 to 8 becomes 3
        // with length 5.
        area()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return area()->caretPosition(); }
    void setCursorPosition(int position) override { area()->setCaretPosition(position); }

    // Lines are the display lines; everything else Qt's boundaries find in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        // The offset may equal the length, which is where a caret behind the last character
        // stands, so the clamp includes that value.
        return line(area()->lineAt(std::clamp(offset, 0, area()->length())), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        // On the first line this asks for line -1, which line() answers with an empty string and
        // offsets of -1.
        return line(area()->lineAt(std::clamp(offset, 0, area()->length())) - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        // Behind the last line the index equals lineCount(), which line() refuses in the same way.
        return line(area()->lineAt(std::clamp(offset, 0, area()->length())) + 1, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QRect r = area()->characterRect(offset);
        // A null rectangle is passed on as it is, since mapping it would give it a position on the
        // screen; any other goes from viewport to screen coordinates.
        return r.isNull() ? r : QRect(area()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = area()->viewport()->mapFromGlobal(point);
        // A point outside the viewport is answered with -1 before the text area is asked for a
        // position.
        return area()->viewport()->rect().contains(local) ? area()->positionAtPoint(local) : -1;
    }
    void scrollToSubstring(int startIndex, int) override { area()->scrollToPosition(startIndex); }

private:
    // Text and offsets of one display line, the end being exclusive: a line of 12 characters that
    // starts at 40 gives 40 and 52. The index is checked here because the callers step one line
    // back or on without looking.
    QString line(int i, int* startOffset, int* endOffset) const
    {
        if (i < 0 || i >= area()->lineCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = area()->lineStart(i);
        *endOffset = area()->lineStart(i) + int(area()->line(i).size());
        return area()->line(i);
    }
};

// The share of the maximum length done, as a progress bar with its value.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}
    Gauge* gauge() const { return static_cast<Gauge*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return QString::number(gauge()->percent()) + u'%';
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return gauge()->percent(); }
    // The gauge only displays progress, so a request from an assistive technology to change it is
    // ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// ContextDisplay is a QLabel and so takes the label branch, if marked. For any other object the
// null result lets Qt go on to its usual interface.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* area = qobject_cast<TextArea*>(object)) return new TextAreaAccessible(area);
    if (auto* gauge = qobject_cast<Gauge*>(object)) return new GaugeAccessible(gauge);
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(ValueLabelProperty).toBool()) return new ValueLabelAccessible(label);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces()
{
    // A static local is initialised once, on the first call, so later calls from each new gauge or
    // label do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void MakeValueLabel(QLabel* label, const QString& name)
{
    InstallAccessibleInterfaces();
    // Must come before the query below: that query may itself build the interface through Factory,
    // which chooses by this property. An interface built that way passes the dynamic_cast and
    // stays.
    label->setProperty(ValueLabelProperty, true);
    // With a screen reader already listening, setting the label's text made Qt
    // build its usual interface, without the text: that one goes.
    if (QAccessibleInterface* built = QAccessible::queryAccessibleInterface(label);
        built && !dynamic_cast<ValueLabelAccessible*>(built))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    label->setAccessibleName(name);
}

}  // namespace quillor
