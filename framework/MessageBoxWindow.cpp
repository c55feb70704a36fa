#include "framework/MessageBoxWindow.h"

#include "framework/DialogFont.h"
#include "framework/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace fw
{
namespace
{

// The font and button size of the dialog templates.
constexpr int kDialogPointSize = 8;
constexpr int kButtonWidthUnits = 50;
constexpr int kButtonHeightUnits = 14;

QFont DialogsFont()
{
    return DialogFont("", kDialogPointSize);
}

} // namespace

MessageBoxWindow::MessageBoxWindow(const std::string& caption, const std::string& text, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    setFont(DialogsFont());
    if (auto* ok = qobject_cast<QPushButton*>(button(QMessageBox::Ok)))
    {
        MakeDialogButton(*ok);
        setDefaultButton(ok);
    }
}

MessageBoxWindow::~MessageBoxWindow() = default;

int MessageBoxWindow::CaptionWidth() const
{
    // Qt's title font is the platform's; a title bar holds the icon and the
    // close box, each about as wide as the bar is high, and half of that
    // again at either end.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int barHeight = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), title.height());
    return title.horizontalAdvance(windowTitle()) + 3 * barHeight;
}

void MessageBoxWindow::showEvent(QShowEvent* event)
{
    KeepCaptionWidth();
    QMessageBox::showEvent(event); // sizes the box to its layout
}

void MessageBoxWindow::MakeDialogButton(QPushButton& button) const
{
    const QFont font = DialogsFont();
    const DialogUnits units = DialogUnitsOf(font);
    button.setFont(font);
    button.setIcon(QIcon());
    button.setFixedSize(units.ToPixelsX(kButtonWidthUnits), units.ToPixelsY(kButtonHeightUnits));
}

void MessageBoxWindow::KeepCaptionWidth()
{
    // The box takes its layout's least width: a row of the caption's width
    // below the others keeps it from being narrower. The layout is built
    // again whenever parts of the box change, so the row is added last.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr)
        return;
    if (m_pCaptionRoom != nullptr && grid->indexOf(m_pCaptionRoom) >= 0)
    {
        grid->removeItem(m_pCaptionRoom);
        delete m_pCaptionRoom;
    }
    const QMargins margins = grid->contentsMargins();
    const int room = std::max(0, CaptionWidth() - margins.left() - margins.right());
    m_pCaptionRoom = new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Fixed); // owned by the layout
    grid->addItem(m_pCaptionRoom, grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace fw
