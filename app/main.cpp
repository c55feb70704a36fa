/*
 * Starts Qt, installs the resources and passes the arguments, without the program's name, to the
 * application object, whose Run gives the exit code.
 */
#include "app/VorlinApp.h"
#include "res/Resources.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorlin"));
    InstallResources();

    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    CVorlinApp vorlin(std::move(arguments));
    return vorlin.Run();
}
