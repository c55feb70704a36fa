#include "framework/testing/UserInput.h"

#include <QLineEdit>
#include <QTest>

namespace fw::testing
{

void TypeKeys(QLineEdit& edit, const std::string& text)
{
    // Qt's test keys know only ASCII; other characters arrive as a key
    // without a code that carries the character.
    const QString keys = QString::fromStdString(text);
    for (qsizetype i = 0; i < keys.size(); ++i)
    {
        const QChar key = keys.at(i);
        if (key.unicode() < 0x80)
        {
            QTest::keyClick(&edit, key.toLatin1());
            continue;
        }
        const qsizetype length = key.isHighSurrogate() && i + 1 < keys.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, keys.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void DoubleClick(QWidget& control)
{
    // Near the left edge: a radio button takes clicks on its mark and text only.
    DoubleClickAt(control, QPoint(qMin(6, control.width() / 2), control.height() / 2));
}

void DoubleClickAt(QWidget& control, const QPoint& where)
{
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(&control, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, where);
}

} // namespace fw::testing
