// vorlin-chart: the program's property chart of a library, drawn offscreen
// and saved as a picture. vorlin-tool runs it for `chart --output FILE.png`,
// having checked the arguments; it takes the same ones:
//   vorlin-chart LIB --x KEY --y KEY --output FILE.png [--in PATH] [--linear] [--system N]
//                [--guide INDEX[=VALUE]]

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "selection/GuideLine.h"
#include "selection/MaterialFilter.h"
#include "views/PropertyChartWnd.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
int Fail(const std::string& strMessage)
{
    std::fprintf(stderr, "vorlin-chart: %s\n", strMessage.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    // No display is needed: the chart is drawn into a picture.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string strLibrary;
    std::map<std::string, std::string> options = {{"--x", "mass_density"}, {"--y", "elastic_modulus"}};
    bool bLinear = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        if (strArg == "--linear")
            bLinear = true;
        else if (strArg.starts_with("--") && i + 1 < argc)
            options[strArg] = argv[++i];
        else if (strLibrary.empty())
            strLibrary = strArg;
        else
            return Fail("unexpected argument " + strArg);
    }
    const std::size_t nX = FindPropertyKey(options["--x"]);
    const std::size_t nY = FindPropertyKey(options["--y"]);
    if (strLibrary.empty() || options["--output"].empty() || nX == PROPERTY_COUNT || nY == PROPERTY_COUNT)
        return Fail("usage: vorlin-chart LIB --x KEY --y KEY --output FILE.png [--in PATH] [--linear] [--system N]");

    QApplication app(argc, argv);
    CMatDatabase database(strLibrary.c_str());
    if (!database.Open(strLibrary.c_str(), CMatDatabase::OpenMode::ReadOnly) || database.GetRoot() == nullptr)
        return Fail(strLibrary + ": the library cannot be read");
    const CMatCategory* pTop = database.GetRoot();
    if (options.count("--in") && (pTop = FindCategoryPath(database.GetRoot(), options["--in"])) == nullptr)
        return Fail("--in \"" + options["--in"] + "\": no such category");
    const int nSystem = options.count("--system") ? std::atoi(options["--system"].c_str()) : database.GetUnitSystem();

    const std::vector<CMaterial*> materials = MaterialsInTreeOrder(pTop);
    CPropertyChartWnd window;
    window.SetAxes(nX, nY);
    window.SetLogarithmic(!bLinear);
    window.SetMaterials({materials.begin(), materials.end()}, database.GetDataFile(), nSystem);
    if (options.count("--guide"))
    {
        CMaterialIndex index;
        double dValue = 0.0;
        std::string strError;
        if (!CGuideLine::ParseSpec(options["--guide"], index, dValue, strError) ||
            !window.SetGuide(index, dValue, strError))
            return Fail("--guide \"" + options["--guide"] + "\": " + strError);
    }
    window.resize(1180, 680);  // the chart about 900 pixels wide beside its lists
    window.show();
    QApplication::processEvents();
    if (!window.SaveTo(QString::fromStdString(options["--output"])))
        return Fail(options["--output"] + ": cannot be written");
    return 0;
}
