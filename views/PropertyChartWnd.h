#pragma once

#include "selection/PropertyChart.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChartPointLayer;
class CMaterial;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QGraphicsSimpleTextItem;
class QEvent;
class QKeyEvent;
class QLabel;
class QScatterSeries;
class QXYSeries;

// A window with a chart of one property against another for a list of
// materials (Qt Charts): one point a material, coloured by category, on
// logarithmic axes unless switched to linear, in the units of a unit
// system. A point names its material on hover, and all points on request;
// clicking a point and double-clicking it are passed on. Materials without
// a value on an axis are left out and counted below the chart. It is a
// normal window of its own; Escape and Ctrl+W close it.
class CPropertyChartWnd final : public QWidget
{
    Q_OBJECT  // found among the list's children by its class

public:
    // A window of its own; the parent, when given, deletes it with itself.
    explicit CPropertyChartWnd(QWidget* parent = nullptr);
    ~CPropertyChartWnd() override;

    // The materials, their values read from the data file (each record once)
    // and shown in unit system nSystem. A list that cannot be read is told
    // below the chart.
    void SetMaterials(std::vector<const CMaterial*> materials, std::string strDataFile, int nSystem);
    void SetAxes(std::size_t nX, std::size_t nY);
    void SetLogarithmic(bool bLog);
    void SetNamesShown(bool bShown);

    // What the chart shows, for callers and tests.
    const CPropertyChart& Data() const { return *m_pData; }
    QChart* Chart() const { return m_pChart; }
    QChartView* View() const { return m_pView; }
    QString LeftOutText() const;
    // Charts of more points than this draw them in one layer of their own
    // (PointLayer); the series then carry the legend and the axes only.
    static constexpr std::size_t SERIES_POINT_LIMIT = 2000;
    CChartPointLayer* PointLayer() const { return m_pLayer; }
    // The material of a point of one of the chart's series, or nullptr.
    const CMaterial* MaterialAt(const QXYSeries* series, const QPointF& point) const;
    int NameCount() const { return static_cast<int>(m_names.size()); }

    // What a click and a double-click on a point do with its material;
    // each runs after the chart has finished with the mouse event.
    std::function<void(const CMaterial*)> m_onClicked;
    std::function<void(const CMaterial*)> m_onDoubleClicked;
    // As the series report them (tests call these as the chart does).
    void OnPointClicked(const QXYSeries* series, const QPointF& point, bool bDouble);
    void OnPointHovered(const QXYSeries* series, const QPointF& point, bool bState);
    void OnMaterialClicked(const CMaterial* material, bool bDouble);
    void ShowName(const CMaterial* material);

    // The chart as a picture: PNG or SVG by the extension. False when it
    // could not be written.
    bool SaveTo(const QString& path);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void Rebuild();
    void Draw();
    void AddAxes();
    void PlaceNames();
    void SaveAs();

    std::vector<const CMaterial*> m_materials;
    std::string m_strDataFile;
    int m_nSystem = 0;
    std::unique_ptr<CPropertyChart> m_pData;
    // The materials of each series' points, in the series' order.
    std::vector<std::pair<QScatterSeries*, std::vector<const CMaterial*>>> m_seriesMaterials;
    std::vector<QGraphicsSimpleTextItem*> m_names;  // children of the chart
    CChartPointLayer* m_pLayer = nullptr;           // a child of the chart, or none
    unsigned m_nGeneration = 0;  // counts the drawings, so that a late click finds its chart gone

    QChart* m_pChart = nullptr;      // owned by the view
    QChartView* m_pView = nullptr;   // children of the window
    QComboBox* m_pXList = nullptr;
    QComboBox* m_pYList = nullptr;
    QCheckBox* m_pLogBox = nullptr;
    QCheckBox* m_pNamesBox = nullptr;
    QLabel* m_pLeftOut = nullptr;
};
