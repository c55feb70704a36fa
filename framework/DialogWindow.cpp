/*
 * Builds a Qt dialog from a template and gives access to its controls by id. The constructor
 * settles font, units and window size before it creates the controls, because placing them depends
 * on all three. User events go out to the owner dialog's handlers, which decide whether the window
 * closes; once done has run, m_bEnded keeps further events from them. The program's own changes to
 * a list are made with its signals blocked, so they do not reach the owner as a choice.
 */
#include "framework/DialogWindow.h"

#include "framework/BitmapLoader.h"
#include "framework/Dialog.h"
#include "framework/DialogEdit.h"
#include "framework/DialogFont.h"
#include "framework/StandardIds.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <string>

namespace fw
{
namespace
{

const char* const kControlIdProperty = "fwControlId";
// The whole text of a label that shows it shortened.
const char* const kFullTextProperty = "fwFullText";

// Space kept free between a widened label and its neighbour (pixels), and
// between it and the edge of the dialog (dialog units).
constexpr int kNeighbourGap = 2;
constexpr int kEdgeMarginUnits = 4;

// A radio button that tells where a click selects it: on its mark and its
// text, not in the empty rest of its rectangle.
class DialogRadioButton final : public QRadioButton
{
public:
    DialogRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

    // hitButton is protected in Qt; this opens it to the double-click check.
    bool SelectsAt(const QPoint& position) const { return hitButton(position); }

protected:
    // The arrows move within the group, round at its ends, and select the
    // button they reach (as a click does).
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : key == Qt::Key_Down || key == Qt::Key_Right ? 1 : 0;
        // Other keys, arrows with a modifier and a button without a group keep Qt's own handling.
        if (step == 0 || group() == nullptr || event->modifiers() != Qt::NoModifier)
        {
            QRadioButton::keyPressEvent(event);
            return;
        }
        const QList<QAbstractButton*> buttons = group()->buttons();
        const auto count = buttons.size();
        const auto at = buttons.indexOf(this);
        // n stops short of count, so the search ends before it returns to this button. When no
        // other button is usable, the key is consumed and nothing changes.
        for (qsizetype n = 1; n < count; ++n)
        {
            // Adding count before the second remainder keeps the index from going negative: with 3
            // buttons, at 0 and step -1, -1 % 3 is -1 and (-1 + 3) % 3 is 2, the last button.
            QAbstractButton* next = buttons[((at + step * n) % count + count) % count];
            if (next->isEnabled() && next->isVisible())
            {
                // The focus moves before the click, because the click runs the owner's OnClicked,
                // which may move the focus elsewhere.
                next->setFocus(Qt::TabFocusReason);
                next->click();
                break;
            }
        }
        event->accept();
    }
};

// A group of radio buttons is one Tab stop: its checked button, or its
// first while none is checked.
void UpdateGroupTabStop(const QButtonGroup& group)
{
    const QList<QAbstractButton*> buttons = group.buttons();
    QAbstractButton* stop = group.checkedButton() != nullptr ? group.checkedButton()
                                                             : (buttons.isEmpty() ? nullptr : buttons.front());
    // The other buttons keep ClickFocus: Tab passes them by, but the mouse can still focus them.
    // This overrides what the template's tab stop bit gave them.
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// A double click counts where a single click would press the button.
bool PressesButtonAt(QObject* watched, const QPoint& position)
{
    if (const auto* radio = dynamic_cast<const DialogRadioButton*>(watched))
        return radio->SelectsAt(position);
    // The other controls with this filter are push buttons, which count over their whole
    // rectangle.
    return true;
}

Qt::WindowFlags WindowFlagsFor(std::uint32_t style)
{
    if ((style & DLG_CHILD) != 0)
        return Qt::Widget;
    // CustomizeWindowHint turns off Qt's default title bar hints, so that the style bits alone
    // decide which of them return.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((style & DLG_CAPTION) != 0)
        flags |= Qt::WindowTitleHint;
    if ((style & DLG_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

QFont FontOf(const DialogTemplate& dialogTemplate)
{
    return DialogFont(dialogTemplate.fontName, dialogTemplate.pointSize);
}

void SetFocusPolicy(QWidget* control, const ControlTemplate& line)
{
    control->setFocusPolicy((line.style & CTL_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void UncheckInGroup(QAbstractButton* button)
{
    // An exclusive group keeps one button checked; lift that for a moment.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    // The group's toggled signal follows from this and moves the Tab stop back to the first button
    // when none is left checked.
    button->setChecked(false);
    if (exclusive)
        group->setExclusive(true);
}

} // namespace

DialogWindow::DialogWindow(Dialog& owner, const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, WindowFlagsFor(dialogTemplate.style)),
      m_owner(owner),
      m_template(dialogTemplate),
      m_units(DialogUnitsOf(FontOf(dialogTemplate)))
{
    // The units were measured from this same font. The controls inherit it, and labels measure
    // their text with it, so it is set before they are created.
    setFont(FontOf(dialogTemplate));
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setSizeGripEnabled(false);
    // This must precede CreateControls: a label that widens reads width() to find the edge of the
    // dialog.
    setFixedSize(m_units.ToPixelsX(dialogTemplate.cx), m_units.ToPixelsY(dialogTemplate.cy));
    CreateControls();
}

DialogWindow::~DialogWindow() = default;

QWidget* DialogWindow::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

const ControlTemplate* DialogWindow::ControlLine(int id) const
{
    const auto found = m_lines.find(id);
    return found != m_lines.end() ? found->second : nullptr;
}

std::string DialogWindow::ControlText(int id) const
{
    // A label may show a shortened text, so its whole text comes from the property. A picture is a
    // label without that property and gives an empty string, as does an unknown id.
    QString text;
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        text = label->property(kFullTextProperty).toString();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        text = group->title();
    else if (auto* list = qobject_cast<QComboBox*>(control))
        text = list->currentText();
    return text.toStdString();
}

void DialogWindow::SetControlText(int id, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    // ControlLine is not null for a control found here, since both maps are filled together. For a
    // list, a text that matches no item clears the choice.
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
    {
        if (auto* dialogEdit = dynamic_cast<DialogEdit*>(edit))
            dialogEdit->SetTextUncut(value);
        else
            edit->setText(value);
    }
    else if (auto* label = qobject_cast<QLabel*>(control))
        ShowLabelText(*label, *ControlLine(id), value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(value);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        SetListSelection(id, list->findText(value));
}

void DialogWindow::SetListItems(int id, const std::vector<std::string>& items)
{
    auto* list = qobject_cast<QComboBox*>(Control(id));
    if (list == nullptr)
        return;
    // Clearing the list and adding its first item both change the current index, which would
    // otherwise call OnSelChange. The first item ends up chosen until SetListSelection says
    // otherwise.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& item : items)
        list->addItem(QString::fromStdString(item));
}

int DialogWindow::ListSelection(int id) const
{
    auto* list = qobject_cast<QComboBox*>(Control(id));
    return list != nullptr ? list->currentIndex() : -1;
}

void DialogWindow::SetListSelection(int id, int index)
{
    if (auto* list = qobject_cast<QComboBox*>(Control(id)))
    {
        const QSignalBlocker quiet(list);
        // An index outside the list clears the choice instead of keeping the old one.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
}

void DialogWindow::SetTextLimit(int id, int maxBytes)
{
    if (auto* edit = dynamic_cast<DialogEdit*>(Control(id)))
        edit->SetByteLimit(maxBytes);
}

bool DialogWindow::IsChecked(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button != nullptr && button->isChecked();
}

void DialogWindow::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Checking the new button already clears its predecessor in the same exclusive group. The loop
    // below clears buttons that belong to other groups. A checkId outside the range checks nothing
    // and leaves the whole range unchecked.
    if (auto* button = qobject_cast<QAbstractButton*>(Control(checkId));
        button != nullptr && checkId >= firstId && checkId <= lastId)
        button->setChecked(true);
    for (int id = firstId; id <= lastId; ++id)
    {
        auto* button = qobject_cast<QAbstractButton*>(Control(id));
        if (id != checkId && button != nullptr && button->isChecked())
            UncheckInGroup(button);
    }
}

void DialogWindow::FocusControl(int id, bool selectText)
{
    QWidget* control = Control(id);
    if (control == nullptr)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit != nullptr && selectText)
        edit->selectAll();
}

void DialogWindow::FocusFirstTabStop()
{
    // Template order is tab order, so the first enabled control with the tab stop bit wins; if
    // there is none, the focus stays where it is.
    for (const ControlTemplate& line : m_template.controls)
    {
        if ((line.style & CTL_TABSTOP) == 0)
            continue;
        QWidget* control = Control(line.id);
        if (control == nullptr || !control->isEnabled())
            continue;
        control->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        return;
    }
}

void DialogWindow::done(int result)
{
    // Set before the base closes the window, so that signals raised while it closes no longer
    // reach the owner.
    m_bEnded = true;
    QDialog::done(result);
}

void DialogWindow::reject()
{
    // The base is not called, so the window does not close by itself: OnCancel decides, and closes
    // it through EndDialog and done. An override that does not end the dialog keeps it open.
    if (!m_bEnded)
        m_owner.OnCancel();
}

void DialogWindow::accept()
{
    // As with reject, the owner closes the window; its default OnOK does so after the values have
    // passed validation.
    if (!m_bEnded)
        m_owner.OnOK();
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is observed, not consumed. OnDoubleClicked runs at the second press, before the
    // click that follows on release; if it ends the dialog, m_bEnded silences that click.
    if (event->type() == QEvent::MouseButtonDblClick && !m_bEnded)
    {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QVariant id = watched->property(kControlIdProperty);
        // A button that was left out of the id map has no id property, so its double clicks are
        // not reported.
        if (mouse->button() == Qt::LeftButton && id.isValid() &&
            PressesButtonAt(watched, mouse->position().toPoint()))
            m_owner.OnDoubleClicked(id.toInt());
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::CreateControls()
{
    for (const ControlTemplate& line : m_template.controls)
    {
        QWidget* control = CreateControl(line);
        // Updated after the control is created, because CreateRadioButton needs the kind of the
        // line before its own.
        m_bPreviousWasRadio = line.kind == ControlKind::AutoRadioButton;
        // Controls with IDC_STATIC or a repeated id stay on the screen but cannot be found by id;
        // the first control with an id keeps it.
        if (control == nullptr || line.id == IDC_STATIC || m_controls.count(line.id) != 0)
            continue;
        control->setProperty(kControlIdProperty, line.id);
        m_controls[line.id] = control;
        // This points into the template's own array, which therefore has to outlive the window.
        m_lines[line.id] = &line;
    }
}

QWidget* DialogWindow::CreateControl(const ControlTemplate& line)
{
    switch (line.kind)
    {
    case ControlKind::StaticText:
        return CreateStaticText(line);
    case ControlKind::EditBox:
        return CreateEditBox(line);
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        return CreatePushButton(line);
    case ControlKind::GroupBox:
        return CreateGroupBox(line);
    case ControlKind::AutoRadioButton:
        return CreateRadioButton(line);
    case ControlKind::Picture:
        return CreatePicture(line);
    case ControlKind::DropDownList:
        return CreateDropDownList(line);
    }
    // A kind without a case gives null, which CreateControls passes over.
    return nullptr;
}

QWidget* DialogWindow::CreateStaticText(const ControlTemplate& line)
{
    auto* label = new QLabel(this);
    // Plain text shows angle brackets as written, where Qt might otherwise take them for
    // formatting.
    label->setTextFormat(Qt::PlainText);
    const Qt::Alignment horizontal = (line.style & CTL_CENTER) != 0 ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    ShowLabelText(*label, line, QString::fromUtf8(line.text));
    return label;
}

QWidget* DialogWindow::CreateEditBox(const ControlTemplate& line)
{
    auto* edit = new DialogEdit(QString::fromUtf8(line.text), this);
    // The frame comes before the placing, whose height check counts it.
    edit->setFrame(true);
    SetFocusPolicy(edit, line);
    PlaceControl(edit, line);
    return edit;
}

QWidget* DialogWindow::CreatePushButton(const ControlTemplate& line)
{
    auto* button = new QPushButton(QString::fromUtf8(line.text), this);
    // With autoDefault, Enter presses the push button that has the focus; the default button takes
    // Enter when no such button has it.
    button->setAutoDefault(true);
    button->setDefault(line.kind == ControlKind::DefaultPushButton);
    SetFocusPolicy(button, line);
    PlaceControl(button, line);
    ConnectButton(button, line.id);
    return button;
}

QWidget* DialogWindow::CreateGroupBox(const ControlTemplate& line)
{
    // The box is just a frame: the controls drawn inside it are children of the window, so their
    // positions count from the window's corner.
    auto* group = new QGroupBox(QString::fromUtf8(line.text), this);
    group->setFocusPolicy(Qt::NoFocus);
    PlaceControl(group, line);
    return group;
}

QWidget* DialogWindow::CreateRadioButton(const ControlTemplate& line)
{
    auto* radio = new DialogRadioButton(QString::fromUtf8(line.text), this);
    // A group runs on until another kind of control or the CTL_GROUP bit breaks it: radio, radio,
    // edit box, radio gives two groups.
    if (m_pRadioGroup == nullptr || !m_bPreviousWasRadio || (line.style & CTL_GROUP) != 0)
    {
        m_pRadioGroup = new QButtonGroup(this);
        m_pRadioGroup->setExclusive(true);
        // The handler needs its own copy of the pointer, because the member moves on when a later
        // group starts.
        QButtonGroup* group = m_pRadioGroup;
        connect(group, &QButtonGroup::buttonToggled, this, [group] { UpdateGroupTabStop(*group); });
    }
    m_pRadioGroup->addButton(radio);
    SetFocusPolicy(radio, line);
    // This follows addButton and SetFocusPolicy: the button must belong to the group to be
    // considered, and the group's single Tab stop overrides the policy just set.
    UpdateGroupTabStop(*m_pRadioGroup);
    PlaceControl(radio, line);
    ConnectButton(radio, line.id);
    return radio;
}

QWidget* DialogWindow::CreatePicture(const ControlTemplate& line)
{
    auto* picture = new QLabel(this);
    picture->setFocusPolicy(Qt::NoFocus);
    PlaceControl(picture, line);
    const QPixmap bitmap = LoadPicture(line.bitmap);
    if (!bitmap.isNull())
    {
        // A picture control takes the size of its bitmap, at the template's corner.
        picture->setPixmap(bitmap);
        // The bitmap's size replaces the template's; without a bitmap the template's rectangle
        // stays.
        picture->resize(bitmap.size());
    }
    return picture;
}

QWidget* DialogWindow::CreateDropDownList(const ControlTemplate& line)
{
    auto* list = new QComboBox(this);
    list->setEditable(false);
    // The template's text holds one item per line, and empty lines are dropped. The items go in
    // before the signal is connected, so the choice of the first one does not call OnSelChange
    // during construction.
    for (const QString& item : QString::fromUtf8(line.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        list->addItem(item);
    SetFocusPolicy(list, line);
    PlaceControl(list, line);
    const int id = line.id;
    connect(list, &QComboBox::currentIndexChanged, this, [this, id] {
        if (!m_bEnded)
            m_owner.OnSelChange(id);
    });
    return list;
}

void DialogWindow::PlaceControl(QWidget* control, const ControlTemplate& line)
{
    PixelRect rect = m_units.ToPixels(line.rect);
    // The style's radio mark (and an edit box's frame around its text) can be
    // taller than the template's row at some fonts and scales: such a control
    // grows about its middle until it shows whole.
    const int whole = WholeHeight(*control);
    if (rect.height < whole)
    {
        // A row of 16 pixels for a control that needs 21 moves up by 5 / 2 = 2, and its bottom
        // goes 3 lower.
        rect.y -= (whole - rect.height) / 2;
        rect.height = whole;
    }
    control->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

int DialogWindow::WholeHeight(const QWidget& control)
{
    if (qobject_cast<const QRadioButton*>(&control) != nullptr)
        return control.sizeHint().height();
    if (qobject_cast<const QLineEdit*>(&control) != nullptr || qobject_cast<const QComboBox*>(&control) != nullptr)
        return control.minimumSizeHint().height();
    // Zero is below any row height that matters, so other controls keep the template's height.
    return 0;
}

void DialogWindow::ShowLabelText(QLabel& label, const ControlTemplate& line, const QString& text)
{
    // Stored before the text is fitted, so that ControlText returns the whole text however it is
    // shown.
    label.setProperty(kFullTextProperty, text);
    // An earlier text may have left a tooltip and a widened rectangle; both are reset before the
    // new text is measured.
    label.setToolTip(QString());
    PlaceControl(&label, line);
    if (HoldsOneLine(label, line, text))
    {
        FitOneLine(label, line, text);
        return;
    }
    label.setWordWrap(true);
    label.setText(text);
}

bool DialogWindow::HoldsOneLine(const QLabel& label, const ControlTemplate& line, const QString& text) const
{
    const int height = m_units.ToPixels(line.rect).height;
    // With a line spacing of 15 pixels, a height of 29 counts as one line and 30 as two. A line
    // break in the text rules out the single line at any height.
    return !text.contains(QLatin1Char('\n')) && height < 2 * label.fontMetrics().lineSpacing();
}

void DialogWindow::FitOneLine(QLabel& label, const ControlTemplate& line, const QString& text)
{
    // A label with room for one line keeps its text on that line: the text
    // may run on into free space beside it, as far as the next control or
    // the edge of the dialog, and is shortened in the middle beyond that.
    // Fonts differ from the ones the templates were laid out with; this
    // keeps a text that is a pixel wider than its rectangle from wrapping
    // out of sight, and a long name from being cut off.
    label.setWordWrap(false);
    const PixelRect rect = m_units.ToPixels(line.rect);
    // One pixel is added to spare.
    const int needed = label.fontMetrics().horizontalAdvance(text) + 1;
    int left = rect.x;
    int right = rect.x + rect.width;
    if (needed > rect.width)
    {
        const bool centred = (line.style & CTL_CENTER) != 0;
        const int grow = needed - rect.width;
        // A centred label grows to both sides: x 100, width 50 and needed 71 give grow 21,
        // wantLeft 90 and wantRight 161. A left-aligned one would keep 100 and want 171.
        const int wantLeft = centred ? rect.x - grow / 2 : rect.x;
        const int wantRight = centred ? wantLeft + needed : rect.x + needed;
        // The free edges limit the growth, while the outer min and max keep the label from
        // becoming narrower than its template rectangle. If the free left edge in that example is
        // 95, left becomes 95; the right side does not make up for the loss.
        left = std::min(rect.x, std::max(wantLeft, FreeLeftEdge(line)));
        right = std::max(rect.x + rect.width, std::min(wantRight, FreeRightEdge(line)));
    }
    label.setGeometry(left, rect.y, right - left, rect.height);
    if (needed <= right - left)
    {
        label.setText(text);
        return;
    }
    // The tooltip gives the user the whole text that the shortened label cannot show.
    label.setText(label.fontMetrics().elidedText(text, Qt::ElideMiddle, right - left));
    label.setToolTip(text);
}

int DialogWindow::FreeLeftEdge(const ControlTemplate& line) const
{
    const PixelRect rect = m_units.ToPixels(line.rect);
    // The search starts at the dialog's margin, or at the label's own left side if that is nearer
    // the edge.
    int edge = std::min(rect.x, m_units.ToPixelsX(kEdgeMarginUnits));
    for (const ControlTemplate& other : m_template.controls)
    {
        // Neighbours are taken from the template, not from the widgets: controls further down the
        // template do not exist yet while labels are being created. How far another label has
        // widened is therefore not seen.
        const PixelRect next = m_units.ToPixels(other.rect);
        // Rows that merely touch do not count: a label from y 10 with height 12 ends at 22, and a
        // control starting at 22 is on another row.
        const bool sameRow = next.y < rect.y + rect.height && rect.y < next.y + next.height;
        // Group boxes are passed over because they surround other controls. A neighbour ending at
        // 80 sets the edge to 82.
        if (&other != &line && other.kind != ControlKind::GroupBox && sameRow && next.x + next.width <= rect.x)
            edge = std::max(edge, next.x + next.width + kNeighbourGap);
    }
    return edge;
}

int DialogWindow::FreeRightEdge(const ControlTemplate& line) const
{
    const PixelRect rect = m_units.ToPixels(line.rect);
    // The mirror of FreeLeftEdge: it starts at the right margin, or at the label's own right side
    // if that lies further out, and each neighbour on the row can pull it in.
    int edge = std::max(rect.x + rect.width, width() - m_units.ToPixelsX(kEdgeMarginUnits));
    for (const ControlTemplate& other : m_template.controls)
    {
        const PixelRect next = m_units.ToPixels(other.rect);
        const bool sameRow = next.y < rect.y + rect.height && rect.y < next.y + next.height;
        if (&other != &line && other.kind != ControlKind::GroupBox && sameRow && next.x >= rect.x + rect.width)
            edge = std::min(edge, next.x - kNeighbourGap);
    }
    return edge;
}

void DialogWindow::ConnectButton(QAbstractButton* button, int id)
{
    // The filter brings double clicks to eventFilter, since QAbstractButton has no signal for
    // them.
    button->installEventFilter(this);
    // The id is bound here rather than looked up, so a button that repeats an earlier id still
    // reports its clicks.
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (!m_bEnded)
            m_owner.OnClicked(id);
    });
}

} // namespace fw
