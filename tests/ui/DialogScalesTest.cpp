// Every dialog of the program at the device pixel ratios of common screens:
// each control shows whole, and controls of one size in the template are of
// one size on the screen.
#include "framework/ControlTemplate.h"
#include "framework/Dialog.h"
#include "framework/testing/OpenedDialog.h"
#include "res/DialogTemplates.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <string>
#include <utility>

namespace
{

// Set for a run of this program at another scale; holds that scale.
const char* const kScaleVariable = "VORLIN_TEST_SCALE";

// What of a control a user would not see; empty when it shows whole.
std::string CutOff(const QWidget& control)
{
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
    {
        if (radio->height() < radio->sizeHint().height())
            return "radio button \"" + radio->text().toStdString() + "\" cut at the bottom";
        if (radio->width() < radio->sizeHint().width())
            return "radio button \"" + radio->text().toStdString() + "\" cut at the right";
    }
    else if (const auto* button = qobject_cast<const QPushButton*>(&control))
    {
        if (button->height() < button->fontMetrics().height() + 4)
            return "button \"" + button->text().toStdString() + "\" too low for its text";
    }
    else if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
    {
        if (edit->height() < edit->minimumSizeHint().height())
            return "edit box too low for its text";
    }
    return {};
}

} // namespace

TEST(DialogScales, EveryControlShowsWholeAndEqualSizesStayEqualAtThisScale)
{
    const QByteArray scale = qgetenv(kScaleVariable);
    for (const fw::DialogTemplate* dialogTemplate : DialogTemplates())
    {
        fw::Dialog dialog(dialogTemplate->id);
        fw::testing::OpenedDialog opened(dialog);
        ASSERT_TRUE(opened.IsOpen());
        opened.Window().show();
        if (!scale.isEmpty())
        {
            EXPECT_DOUBLE_EQ(opened.Window().devicePixelRatioF(), scale.toDouble());
        }
        std::map<std::pair<int, int>, QSize> sizes; // template size -> pixel size
        for (const fw::ControlTemplate& line : dialogTemplate->controls)
        {
            QWidget* control = opened.Control(line.id);
            if (control == nullptr)
                continue;
            EXPECT_EQ(CutOff(*control), "") << "in \"" << dialogTemplate->caption << "\"";
            if (qobject_cast<QAbstractButton*>(control) == nullptr && qobject_cast<QLineEdit*>(control) == nullptr)
                continue;
            const auto [known, added] = sizes.emplace(std::pair{line.rect.cx, line.rect.cy}, control->size());
            EXPECT_EQ(known->second, control->size())
                << "in \"" << dialogTemplate->caption << "\", control " << line.id << " of " << line.rect.cx << " x "
                << line.rect.cy << " units";
        }
    }
}

TEST(DialogScales, TheSameAtOneAndAHalfAndTwiceTheScale)
{
    if (qEnvironmentVariableIsSet(kScaleVariable))
        GTEST_SKIP() << "already a run at another scale";
    for (const char* scale : {"1.5", "2"})
    {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", scale);
        environment.insert(kScaleVariable, scale);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // This file's test, and the one that no text is clipped and no control covers another.
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=DialogScales.EveryControlShowsWholeAndEqualSizesStayEqualAtThisScale:"
                   "DialogTemplates.EveryTextFitsItsControlAndNoControlCoversAnother"});
        ASSERT_TRUE(run.waitForFinished(60000)) << scale;
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << scale;
        EXPECT_EQ(run.exitCode(), 0) << "at scale " << scale << ":\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
    }
}
