#pragma once

#include "selection/GuideLine.h"
#include "selection/PropertyChart.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChartAxisLayer;
class CChartGuideLayer;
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
class QListView;
class QPushButton;
class QScatterSeries;
class QStringListModel;
class QXYSeries;

// A window with a chart of one property against another for a list of
// materials (Qt Charts): one point a material, coloured by category (the
// same colour in every chart), on logarithmic axes unless switched to
// linear, each axis in an engineering unit chosen for its range and the unit
// system. A point names its material and values on hover, and all names on
// request; clicking a point and double-clicking it are passed on. Materials
// left out (no value on an axis, below 0 on a logarithmic one) are listed
// beside the legend. "Guide Line..." draws a material index as a line that
// can be dragged parallel to itself; the materials on or above it are
// ringed and listed, and can be selected in the library's list. It is a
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

    // A guide line of the index: at dValue (in the index's unit), or through
    // the best material for 0. False, with the reason, when the index does
    // not fit the axes; the chart then stays as it was.
    bool SetGuide(const CMaterialIndex& index, double dValue, std::string& strError);
    void ClearGuide();
    // The guide line, shown or not (it is kept when the axes no longer fit it); or nullptr.
    const CGuideLine* Guide() const { return m_pGuide.get(); }
    bool IsGuideShown() const { return m_pGuideLayer != nullptr; }
    // As dragging the line does: through a place in the axes' units, then let go.
    void DragGuideThrough(const QPointF& value);
    void DropGuide();
    // "Guide Line...": asks for the index and draws it.
    void ChooseGuide();

    // What the chart shows, for callers and tests.
    const CPropertyChart& Data() const { return *m_pData; }
    QChart* Chart() const { return m_pChart; }
    QChartView* View() const { return m_pView; }
    QString LeftOutText() const;
    // The line below the chart: what was left out, a guide line not shown, a failure.
    QString NoteText() const;
    // The lists beside the legend, as shown.
    QStringList LeftOutItems() const;
    QStringList CandidateItems() const;
    // Charts of more points than this draw them in one layer of their own
    // (PointLayer); the series then carry the legend only.
    static constexpr std::size_t SERIES_POINT_LIMIT = 2000;
    CChartPointLayer* PointLayer() const { return m_pLayer; }
    CChartAxisLayer* AxisLayer() const { return m_pAxisLayer; }
    CChartGuideLayer* GuideLayer() const { return m_pGuideLayer; }
    // The material of a point of one of the chart's series, or nullptr.
    const CMaterial* MaterialAt(const QXYSeries* series, const QPointF& point) const;
    int NameCount() const { return static_cast<int>(m_names.size()); }
    // "S355" and its values in the axes' units, as hovering shows it.
    QString TipOf(const CMaterial* material) const;

    // What a click and a double-click on a point do with its material;
    // each runs after the chart has finished with the mouse event.
    std::function<void(const CMaterial*)> m_onClicked;
    std::function<void(const CMaterial*)> m_onDoubleClicked;
    // What "Select in List" does with the materials on or above the guide line.
    std::function<void(const std::vector<const CMaterial*>&)> m_onSelectMany;
    // As the series report them (tests call these as the chart does).
    void OnPointClicked(const QXYSeries* series, const QPointF& point, bool bDouble);
    void OnPointHovered(const QXYSeries* series, const QPointF& point, bool bState);
    void OnMaterialClicked(const CMaterial* material, bool bDouble);
    void ShowName(const CMaterial* material);
    // "Select in List".
    void SelectCandidates();

    // The chart as a picture: PNG or SVG by the extension. False when it
    // could not be written.
    bool SaveTo(const QString& path);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildSide();
    void Rebuild();
    void Draw();
    void AddSeries();
    void AddAxes();
    void AddGuide(QString& note);
    void FillLeftOut();
    void FillCandidates();
    void PlaceNames();
    void SaveAs();

    std::vector<const CMaterial*> m_materials;
    std::string m_strDataFile;
    int m_nSystem = 0;
    std::unique_ptr<CPropertyChart> m_pData;
    std::unique_ptr<CGuideLine> m_pGuide;  // drawn on m_pData
    // The materials of each series' points, in the series' order.
    std::vector<std::pair<QScatterSeries*, std::vector<const CMaterial*>>> m_seriesMaterials;
    std::vector<QGraphicsSimpleTextItem*> m_names;  // children of the chart
    QScatterSeries* m_pMapping = nullptr;          // the chart's; maps values to places
    CChartPointLayer* m_pLayer = nullptr;           // children of the chart, or none
    CChartAxisLayer* m_pAxisLayer = nullptr;
    CChartGuideLayer* m_pGuideLayer = nullptr;
    unsigned m_nGeneration = 0;  // counts the drawings, so that a late click finds its chart gone
    std::vector<const CMaterial*> m_leftOut;     // the rows of the lists beside the legend
    std::vector<const CMaterial*> m_candidates;

    QChart* m_pChart = nullptr;      // owned by the view
    QChartView* m_pView = nullptr;   // children of the window
    QComboBox* m_pXList = nullptr;
    QComboBox* m_pYList = nullptr;
    QCheckBox* m_pLogBox = nullptr;
    QCheckBox* m_pNamesBox = nullptr;
    QLabel* m_pLeftOut = nullptr;
    QWidget* m_pSide = nullptr;
    QLabel* m_pLeftOutTitle = nullptr;
    QListView* m_pLeftOutList = nullptr;
    QStringListModel* m_pLeftOutNames = nullptr;
    QLabel* m_pCandidatesTitle = nullptr;
    QListView* m_pCandidateList = nullptr;
    QStringListModel* m_pCandidateNames = nullptr;
    QPushButton* m_pSelectButton = nullptr;
};
