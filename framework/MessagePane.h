#pragma once

#include <QLabel>
#include <QString>

namespace fw
{

// The status bar's message pane: it takes the width the bar gives it and
// cuts a longer text with an ellipsis (the whole text as its tooltip),
// so that no message ever widens the window.
class MessagePane final : public QLabel
{
public:
    explicit MessagePane(QWidget* parent);

    void SetMessage(const QString& text);
    const QString& Message() const { return m_strMessage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFitting();

    QString m_strMessage;
};

} // namespace fw
