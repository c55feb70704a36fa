/*
 * Draws a scatter chart of one material property against another in a window of its own, with a
 * guide line that picks out candidate materials. New materials or axes go through Rebuild, which
 * makes a new CPropertyChart; a change of scale, names or guide keeps the materials' data and goes
 * to Draw, which clears the chart and puts everything back. A series without points turns values
 * into places for the layers and the names. Clicks on points and on rows of the side lists meet in
 * OnMaterialClicked, which passes them to the owner's callbacks from the event loop.
 */
#include "views/PropertyChartWnd.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "dialogs/GuideLineDlg.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/StandardIds.h"
#include "res/SelectionMessages.h"
#include "selection/ChartColours.h"
#include "units/NumberText.h"
#include "views/ChartAxisLayer.h"
#include "views/ChartGuideLayer.h"
#include "views/ChartPointLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QListView>
#include <QPainter>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace
{
// In pixels. The series' marker size, the stamped image and the offset of a name from its point
// all derive from it, so they stay in step.
constexpr int MARKER_SIZE = 8;
constexpr int DEFAULT_WIDTH = 900;
constexpr int DEFAULT_HEIGHT = 640;

// A marker drawn once and stamped at every point: the chart then paints
// its points itself rather than keeping an item for each of them.
QImage MarkerImage(const QColor& colour)
{
    QImage image(MARKER_SIZE, MARKER_SIZE, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels; without this the corners around the circle would
    // show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 0.5));
    painter.setBrush(colour);
    // Set in by half a pixel so that the image's edge doesn't cut the outline: at 8 pixels the
    // circle runs from 0.5 to 7.5, and its half-pixel pen reaches 7.75.
    painter.drawEllipse(QRectF(0.5, 0.5, MARKER_SIZE - 1, MARKER_SIZE - 1));
    return image;
}

constexpr int SIDE_WIDTH = 280;
// Significant digits of the guide's value in the dialog and of the index values in the candidate
// list.
constexpr int VALUE_DIGITS = 4;

// Qt's axis only maps values to places; CChartAxisLayer draws what is seen.
QAbstractAxis* NewAxis(const CChartAxis& axis)
{
    // Made without a parent: AddAxes hands the axis to the chart, and the next Draw takes it out
    // and deletes it.
    QAbstractAxis* made = nullptr;
    if (axis.bLog)
    {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        // A logarithmic range has to lie above zero, so dMin must be positive whenever bLog is
        // set.
        log->setRange(axis.dMin, axis.dMax);
        made = log;
    }
    else
    {
        auto* linear = new QValueAxis;
        linear->setRange(axis.dMin, axis.dMax);
        made = linear;
    }
    made->setTitleText(QString::fromStdString(axis.Title()));
    made->setVisible(false);
    return made;
}

// The legend's text of a colour: the first category of the chart that has
// it, and how many more share it.
QString SeriesName(const CPropertyChart& chart, std::size_t nColour)
{
    // With three groups of this colour, the text is made from the first one's name and the number
    // 2; with a single group it is the plain name.
    const CMatCategory* first = nullptr;
    std::size_t nSharing = 0;
    for (const CChartGroup& group : chart.Groups())
    {
        if (group.nColour != nColour)
            continue;
        if (first == nullptr)
            first = group.pCategory;
        ++nSharing;
    }
    const QString name = QString::fromUtf8(first != nullptr ? first->GetName() : "");
    return nSharing <= 1 ? name : QString::fromUtf8(msg::CHART_MORE_CATEGORIES).arg(name).arg(nSharing - 1);
}

// The rows follow MATERIAL_PROPERTIES, so a row's number is the property's index. SetAxes and
// Rebuild pass the one as the other; sorting the list or adding a row in front would choose wrong
// properties.
void FillPropertyList(QComboBox& list, std::size_t nChosen)
{
    for (const CMaterialProperty& property : MATERIAL_PROPERTIES)
        list.addItem(QString::fromUtf8(property.pszTitle));
    list.setCurrentIndex(static_cast<int>(nChosen));
}

}  // namespace

// The data starts with the same axes and scale that BuildControls sets in the controls, so the two
// agree from the beginning. Nothing is drawn yet: that waits for the first call that reaches Draw,
// normally SetMaterials.
CPropertyChartWnd::CPropertyChartWnd(QWidget* parent)
    : QWidget(parent, Qt::Window), m_pData(std::make_unique<CPropertyChart>(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, 0, true))
{
    setWindowTitle(QString::fromUtf8(msg::CHART_CAPTION));
    setAttribute(Qt::WA_DeleteOnClose, false);  // closing hides it; its owner deletes it
    BuildControls();
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

CPropertyChartWnd::~CPropertyChartWnd()
{
    // The chart goes first, while what its signals reach still exists.
    disconnect(m_pChart, nullptr, this, nullptr);
    // Left to QWidget's destructor, the view and its chart would die after this class's own
    // members, m_pData, m_pGuide and m_names among them.
    delete m_pView;
}

namespace
{
// Shared by event and keyPressEvent, so that a key claimed in the first is handled in the second.
// The modifiers must match exactly: Ctrl+Shift+W closes nothing.
bool IsCloseKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier);
}
} // namespace

bool CPropertyChartWnd::event(QEvent* event)
{
    // Escape and Ctrl+W are this window's, before any shortcut of the program's.
    if (event->type() == QEvent::ShortcutOverride && IsCloseKey(*static_cast<QKeyEvent*>(event)))
    {
        // Accepting the override makes Qt skip its shortcuts and deliver the key as an ordinary
        // press, which comes to keyPressEvent unless a child widget takes it first.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CPropertyChartWnd::keyPressEvent(QKeyEvent* event)
{
    // Closed from the keyboard as a document window is.
    if (IsCloseKey(*event))
    {
        // This hides the window without destroying it, so its materials, axes and guide are still
        // there at the next showing.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CPropertyChartWnd::BuildControls()
{
    m_pChart = new QChart;
    m_pChart->legend()->setAlignment(Qt::AlignRight);
    m_pView = new QChartView(m_pChart, this);  // the view owns the chart
    m_pView->setRenderHint(QPainter::Antialiasing);
    m_pXList = new QComboBox(this);
    m_pYList = new QComboBox(this);
    FillPropertyList(*m_pXList, PROP_MASS_DENSITY);
    FillPropertyList(*m_pYList, PROP_ELASTIC_MODULUS);
    m_pLogBox = new QCheckBox(QString::fromUtf8(msg::CHART_LOGARITHMIC), this);
    m_pLogBox->setChecked(true);
    m_pNamesBox = new QCheckBox(QString::fromUtf8(msg::CHART_NAMES), this);
    auto* guide = new QPushButton(QString::fromUtf8(msg::CHART_GUIDE), this);
    auto* save = new QPushButton(QString::fromUtf8(msg::CHART_SAVE), this);
    m_pLeftOut = new QLabel(this);
    m_pLeftOut->setWordWrap(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QString::fromUtf8(msg::CHART_X_AXIS), this));
    controls->addWidget(m_pXList);
    controls->addWidget(new QLabel(QString::fromUtf8(msg::CHART_Y_AXIS), this));
    controls->addWidget(m_pYList);
    controls->addWidget(m_pLogBox);
    controls->addWidget(m_pNamesBox);
    controls->addStretch();
    controls->addWidget(guide);
    controls->addWidget(save);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pView, 1);
    body->addWidget(BuildSide());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(body, 1);
    layout->addWidget(m_pLeftOut);

    // Connected after the lists are filled: the first item added to an empty combo box becomes
    // current and emits currentIndexChanged, which would rebuild the chart in the middle of the
    // setup.
    const auto axesChanged = [this] {
        SetAxes(static_cast<std::size_t>(m_pXList->currentIndex()), static_cast<std::size_t>(m_pYList->currentIndex()));
    };
    connect(m_pXList, &QComboBox::currentIndexChanged, this, axesChanged);
    connect(m_pYList, &QComboBox::currentIndexChanged, this, axesChanged);
    connect(m_pLogBox, &QCheckBox::toggled, this, [this](bool bLog) { SetLogarithmic(bLog); });
    connect(m_pNamesBox, &QCheckBox::toggled, this, [this](bool bShown) { SetNamesShown(bShown); });
    connect(guide, &QPushButton::clicked, this, [this] { ChooseGuide(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
    // Names sit at pixel positions, while the plot area changes with the window's size, the title
    // and the legend; each change therefore places them again.
    connect(m_pChart, &QChart::plotAreaChanged, this, [this] { PlaceNames(); });
}

// Built once; FillCandidates and FillLeftOut later refill the models and decide what is visible.
// Row n of a list belongs to entry n of m_candidates or m_leftOut, and the click handlers depend
// on that, so a model and its vector must be refilled together.
QWidget* CPropertyChartWnd::BuildSide()
{
    // Beside the legend: the materials on or above the guide line, and those left out.
    m_pSide = new QWidget(this);
    m_pSide->setFixedWidth(SIDE_WIDTH);
    m_pCandidatesTitle = new QLabel(m_pSide);
    m_pCandidateNames = new QStringListModel(m_pSide);
    m_pCandidateList = new QListView(m_pSide);
    m_pCandidateList->setModel(m_pCandidateNames);
    // Lets the view take one row's size for all instead of measuring each, which matters with
    // thousands of materials.
    m_pCandidateList->setUniformItemSizes(true);
    m_pCandidateList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pCandidateList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSelectButton = new QPushButton(QString::fromUtf8(msg::CHART_SELECT_CANDIDATES), m_pSide);
    m_pLeftOutTitle = new QLabel(m_pSide);
    m_pLeftOutNames = new QStringListModel(m_pSide);
    m_pLeftOutList = new QListView(m_pSide);
    m_pLeftOutList->setModel(m_pLeftOutNames);
    m_pLeftOutList->setUniformItemSizes(true);
    m_pLeftOutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pLeftOutList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(m_pSide);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pCandidatesTitle);
    layout->addWidget(m_pCandidateList, 1);
    layout->addWidget(m_pSelectButton);
    layout->addWidget(m_pLeftOutTitle);
    layout->addWidget(m_pLeftOutList, 1);

    // A click on a row selects its material in the library's list, as a click on its point does.
    connect(m_pCandidateList, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < m_candidates.size())
            OnMaterialClicked(m_candidates[static_cast<std::size_t>(index.row())], false);
    });
    connect(m_pLeftOutList, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < m_leftOut.size())
            OnMaterialClicked(m_leftOut[static_cast<std::size_t>(index.row())], false);
    });
    connect(m_pSelectButton, &QPushButton::clicked, this, [this] { SelectCandidates(); });
    return m_pSide;
}

// The materials are not owned. Rebuild reads them again at each change of axes, and the points and
// side lists keep pointers to them, so they must stay alive until another call replaces them.
void CPropertyChartWnd::SetMaterials(std::vector<const CMaterial*> materials, std::string strDataFile, int nSystem)
{
    m_materials = std::move(materials);
    m_strDataFile = std::move(strDataFile);
    // Systems outside 0 to 4 fall back to 0: both -1 and 5 give 0.
    m_nSystem = nSystem >= 0 && nSystem < 5 ? nSystem : 0;
    Rebuild();
}

void CPropertyChartWnd::SetAxes(std::size_t nX, std::size_t nY)
{
    // With signals on, changing both lists would come back here through axesChanged and rebuild
    // several times, first with the new X beside the old Y. Blocked, the pair is set whole and
    // rebuilt once.
    const QSignalBlocker quietX(m_pXList);
    const QSignalBlocker quietY(m_pYList);
    m_pXList->setCurrentIndex(static_cast<int>(nX));
    m_pYList->setCurrentIndex(static_cast<int>(nY));
    Rebuild();
}

void CPropertyChartWnd::SetLogarithmic(bool bLog)
{
    const QSignalBlocker quiet(m_pLogBox);
    m_pLogBox->setChecked(bLog);
    // The scale changes in the existing data, so the materials needn't be read again as in
    // Rebuild.
    m_pData->SetLogarithmic(bLog);
    if (m_pGuide)
        m_pGuide->SetChart(*m_pData); // the axes' units may be others
    Draw();
}

void CPropertyChartWnd::SetNamesShown(bool bShown)
{
    const QSignalBlocker quiet(m_pNamesBox);
    m_pNamesBox->setChecked(bShown);
    Draw();
}

// An index that doesn't fit the axes leaves the present guide as it was and returns the reason in
// strError. A dValue of zero or less counts as not given; for a guide without a value, AddGuide
// calls SetThroughBest while drawing.
bool CPropertyChartWnd::SetGuide(const CMaterialIndex& index, double dValue, std::string& strError)
{
    if (!CGuideLine::Fits(index, *m_pData, strError))
        return false;
    m_pGuide = std::make_unique<CGuideLine>(index, *m_pData);
    if (dValue > 0.0)
        m_pGuide->SetValue(dValue);
    Draw();
    return true;
}

void CPropertyChartWnd::ClearGuide()
{
    m_pGuide.reset();
    Draw();
}

void CPropertyChartWnd::DragGuideThrough(const QPointF& value)
{
    if (!m_pGuide || m_pGuideLayer == nullptr)
        return;
    m_pGuide->MoveThrough(value.x(), value.y());
    // Just the layer is refreshed. Draw would delete it while it is still inside the m_onDragged
    // call that led here.
    m_pGuideLayer->Refresh();
}

void CPropertyChartWnd::DropGuide()
{
    // The list is filled once the line is let go: it may hold many thousands.
    FillCandidates();
}

// The dialog starts from the present guide. Cancel changes nothing, OK without an index removes
// the guide, and an index that doesn't fit keeps the old one and shows why.
void CPropertyChartWnd::ChooseGuide()
{
    CGuideLineDlg dialog;
    if (m_pGuide)
    {
        dialog.m_strIndex = m_pGuide->Index().Text();
        if (m_pGuide->HasValue())
            dialog.m_strValue = SignificantText(m_pGuide->Value(), VALUE_DIGITS);
    }
    if (dialog.DoModal() != ID_OK)
        return;
    if (!dialog.HasIndex())
    {
        ClearGuide();
        return;
    }
    std::string strError;
    if (!SetGuide(dialog.Index(), dialog.Value(), strError))
        fw::ShowMessageBox(msg::GUIDE_REFUSED + strError);
}

void CPropertyChartWnd::Rebuild()
{
    m_pData = std::make_unique<CPropertyChart>(static_cast<std::size_t>(m_pXList->currentIndex()),
                                               static_cast<std::size_t>(m_pYList->currentIndex()), m_nSystem,
                                               m_pLogBox->isChecked());
    // With no materials, Build is skipped and the chart is drawn as constructed, so an empty list
    // doesn't count as a failure.
    if (!m_materials.empty() && !m_pData->Build(m_materials, m_strDataFile.c_str()))
    {
        // Read now, because the next line destroys the chart that holds it.
        const std::string failure = m_pData->GetFailure();
        // A chart that hasn't been built stands in, on the default axes. The lists and the box
        // keep the user's choice, so the next Rebuild tries that choice again.
        m_pData = std::make_unique<CPropertyChart>(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, m_nSystem, true);
        // The guide was given the chart just replaced; it must have the new one before Draw uses
        // it.
        if (m_pGuide)
            m_pGuide->SetChart(*m_pData);
        Draw();
        // Comes after Draw, which writes its own note into the same label and would overwrite the
        // failure.
        m_pLeftOut->setText(QString::fromStdString(failure));
        return;
    }
    // The guide keeps its index and value on the new chart.
    if (m_pGuide)
        m_pGuide->SetChart(*m_pData);
    Draw();
}

void CPropertyChartWnd::Draw()
{
    // Clicks waiting in the event loop carry the number of the drawing they were made on. Raising
    // it cancels them, since their materials may be gone by the time they run.
    ++m_nGeneration;
    for (QGraphicsSimpleTextItem* name : m_names)
        delete name;  // a child of the chart, taken out of it
    m_names.clear();
    // Children of the chart, taken out of it.
    delete m_pLayer;
    m_pLayer = nullptr;
    delete m_pAxisLayer;
    m_pAxisLayer = nullptr;
    delete m_pGuideLayer;
    m_pGuideLayer = nullptr;
    m_seriesMaterials.clear();
    // Deletes the series too, m_pMapping among them, so the layers that were given it had to go
    // first. The pointer is cleared next, and PlaceNames checks it if the plot area changes before
    // the new series exists.
    m_pChart->removeAllSeries();
    m_pMapping = nullptr;
    for (QAbstractAxis* axis : m_pChart->axes())
    {
        // removeAxis hands ownership back to the caller, hence the delete. The loop runs over a
        // list returned by value, so taking axes out doesn't disturb it.
        m_pChart->removeAxis(axis);
        delete axis;
    }
    m_pChart->setTitle(QString::fromStdString(m_pData->Title()));
    // The order matters: AddAxes attaches the axes to the series it finds on the chart, and the
    // layers made afterwards need m_pMapping with its axes to place anything.
    AddSeries();
    AddAxes();
    m_pAxisLayer = new CChartAxisLayer(*m_pChart, *m_pMapping, *m_pData);

    QString note = LeftOutText();
    if (m_pData->Points().empty())
        note = QString::fromUtf8(msg::CHART_EMPTY) + (note.isEmpty() ? QString() : "  " + note);
    // May add to the note, and decides whether m_pGuideLayer exists. Both fill steps below look at
    // that to show or hide their parts, and FillCandidates also reads the m_leftOut that
    // FillLeftOut has just filled.
    AddGuide(note);
    FillLeftOut();
    FillCandidates();
    if (m_pNamesBox->isChecked())
    {
        for (const CChartPoint& point : m_pData->Points())
        {
            // Points beyond CHART_MAX_NAMES stay unnamed, and the note says that names were cut.
            if (m_names.size() >= static_cast<std::size_t>(msg::CHART_MAX_NAMES))
            {
                note += (note.isEmpty() ? "" : "  ") + QString::fromUtf8(msg::CHART_NAMES_CUT);
                break;
            }
            auto* name = new QGraphicsSimpleTextItem(QString::fromUtf8(point.pEntry->GetType()), m_pChart);
            // The item carries its point's values, so PlaceNames can work out the position again
            // without searching the data.
            name->setData(0, QPointF(point.dX, point.dY));
            m_names.push_back(name);
        }
        // The plot area may not change after this drawing, so waiting for plotAreaChanged could
        // leave the names unplaced.
        PlaceNames();
    }
    m_pLeftOut->setText(note);
}

void CPropertyChartWnd::AddSeries()
{
    // One series a colour in the order the list's rows bring the colours,
    // its points in the order of the list; beyond a dozen categories
    // several share a colour and its series.
    std::vector<std::size_t> seriesOfColour(CChartColours::COUNT, CChartColours::COUNT);
    // COUNT marks a colour that has no series yet. If the groups bring colours 3, 0 and 3, this
    // becomes {3, 0}: colour 3 gets series 0, colour 0 gets series 1, and the third group adds
    // nothing.
    std::vector<std::size_t> colours;
    for (const CChartGroup& group : m_pData->Groups())
    {
        if (seriesOfColour[group.nColour] == CChartColours::COUNT)
        {
            seriesOfColour[group.nColour] = colours.size();
            colours.push_back(group.nColour);
        }
    }
    // Above the limit a single layer paints the points. The coloured series are still made, but
    // without points, so the legend keeps the same names and colours.
    const bool bLayer = m_pData->Points().size() > SERIES_POINT_LIMIT;
    std::vector<QList<QPointF>> points(colours.size());
    m_seriesMaterials.resize(colours.size());
    std::vector<CChartPointLayer::CPoint> layerPoints;
    for (const CChartPoint& point : m_pData->Points())
    {
        const std::size_t nColour = m_pData->Groups()[point.nGroup].nColour;
        if (bLayer)
        {
            layerPoints.push_back({QPointF(point.dX, point.dY), static_cast<int>(nColour), point.pEntry});
            continue;
        }
        const std::size_t nSeries = seriesOfColour[nColour];
        // The point and its material are appended together: entry i of both lists must belong to
        // the same material, because MaterialAt finds one by the position of the other.
        points[nSeries].append(QPointF(point.dX, point.dY));
        m_seriesMaterials[nSeries].second.push_back(point.pEntry);
    }
    for (std::size_t nSeries = 0; nSeries < colours.size(); ++nSeries)
    {
        auto* series = new QScatterSeries;
        const QColor colour(CChartColours::Hex(colours[nSeries]));
        series->setName(SeriesName(*m_pData, colours[nSeries]));
        series->setColor(colour);
        series->setBorderColor(Qt::white);
        series->setMarkerSize(MARKER_SIZE);
        series->setLightMarker(MarkerImage(colour));
        series->replace(points[nSeries]);
        m_seriesMaterials[nSeries].first = series;
        // These connections end when the next Draw deletes the series, so the captured pointer is
        // not used after it.
        connect(series, &QXYSeries::clicked, this, [this, series](const QPointF& p) { OnPointClicked(series, p, false); });
        connect(series, &QXYSeries::doubleClicked, this,
                [this, series](const QPointF& p) { OnPointClicked(series, p, true); });
        connect(series, &QXYSeries::hovered, this,
                [this, series](const QPointF& p, bool bState) { OnPointHovered(series, p, bState); });
        m_pChart->addSeries(series);
    }
    // A series without points that maps values to places for the layers,
    // whether the chart has points or not; it has no place in the legend.
    m_pMapping = new QScatterSeries;
    m_pChart->addSeries(m_pMapping);
    // The legend has a marker for a series once it is on the chart, so hiding it has to follow
    // addSeries.
    for (QLegendMarker* marker : m_pChart->legend()->markers(m_pMapping))
        marker->setVisible(false);
    m_pChart->legend()->setVisible(!colours.empty());
    if (bLayer)
    {
        // One image for each colour of the palette, in its order, because the layer's points carry
        // the colour's index and not the number of a series.
        std::vector<QImage> markers;
        for (std::size_t nColour = 0; nColour < CChartColours::COUNT; ++nColour)
            markers.push_back(MarkerImage(QColor(CChartColours::Hex(nColour))));
        m_pLayer = new CChartPointLayer(*m_pChart, *m_pMapping, std::move(markers));
        // The layer's points bring their material along, so MaterialAt's search isn't needed here.
        m_pLayer->m_onHovered = [this](const CChartPointLayer::CPoint& point, bool bEntered) {
            if (bEntered)
                ShowName(point.pMaterial);
            else
                QToolTip::hideText();
        };
        m_pLayer->m_onClicked = [this](const CChartPointLayer::CPoint& point, bool bDouble) {
            OnMaterialClicked(point.pMaterial, bDouble);
        };
        m_pLayer->SetPoints(std::move(layerPoints));
    }
}

void CPropertyChartWnd::AddAxes()
{
    QAbstractAxis* x = NewAxis(m_pData->X());
    QAbstractAxis* y = NewAxis(m_pData->Y());
    m_pChart->addAxis(x, Qt::AlignBottom);
    m_pChart->addAxis(y, Qt::AlignLeft);
    // m_pMapping has to be attached like the others: mapToPosition works through the axes of the
    // series it is given, and the names are placed through this one.
    for (QAbstractSeries* series : m_pChart->series())
    {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void CPropertyChartWnd::AddGuide(QString& note)
{
    if (!m_pGuide)
        return;
    std::string strError;
    // After a change of axes the guide may no longer fit. It is kept but not drawn, with the
    // reason in the note, and appears again once the axes suit its index.
    if (!CGuideLine::Fits(m_pGuide->Index(), *m_pData, strError))
    {
        note += (note.isEmpty() ? "" : "  ") + QString::fromUtf8(msg::GUIDE_NOT_SHOWN) + QString::fromStdString(strError);
        return;
    }
    // The value must be there before the layer is made and the candidates are listed.
    if (!m_pGuide->HasValue())
        m_pGuide->SetThroughBest();
    m_pGuideLayer = new CChartGuideLayer(*m_pChart, *m_pMapping, *m_pData, *m_pGuide);
    m_pGuideLayer->m_onDragged = [this](const QPointF& value) { DragGuideThrough(value); };
    m_pGuideLayer->m_onDropped = [this] { DropGuide(); };
}

void CPropertyChartWnd::FillLeftOut()
{
    m_leftOut.clear();
    QStringList items;
    for (const CLeftOutMaterial& material : m_pData->LeftOut())
    {
        m_leftOut.push_back(material.pEntry);
        items.append(QString::fromUtf8(msg::CHART_LEFT_OUT_ITEM)
                         .arg(QString::fromUtf8(material.pEntry->GetType()),
                              QString::fromUtf8(CPropertyChart::ReasonText(material.reason))));
    }
    m_pLeftOutNames->setStringList(items);
    m_pLeftOutTitle->setText(QString::fromUtf8(msg::CHART_LEFT_OUT_LIST).arg(items.size()));
    m_pLeftOutTitle->setVisible(!items.isEmpty());
    m_pLeftOutList->setVisible(!items.isEmpty());
    m_pSide->setVisible(!items.isEmpty() || m_pGuideLayer != nullptr);
}

void CPropertyChartWnd::FillCandidates()
{
    // Best first, with each one's value of the index.
    m_candidates.clear();
    std::vector<std::pair<double, const CChartPoint*>> ranked;
    // Tests the layer and not m_pGuide, because a guide that doesn't fit the axes exists without
    // being shown and must list no candidates.
    if (m_pGuideLayer != nullptr)
    {
        for (const CChartPoint* point : m_pGuide->Candidates())
            ranked.emplace_back(m_pGuide->ValueAt(point->dX, point->dY), point);
        // Highest value first, equal ones in the order Candidates gave them: 2, 5, 5, 1 becomes 5,
        // 5, 2, 1 with the two fives not exchanged.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    QStringList items;
    items.reserve(static_cast<qsizetype>(ranked.size()));
    for (const auto& [dValue, point] : ranked)
    {
        m_candidates.push_back(point->pEntry);
        items.append(QString::fromUtf8(msg::CHART_CANDIDATE_ITEM)
                         .arg(QString::fromUtf8(point->pEntry->GetType()),
                              QString::fromStdString(SignificantText(dValue, VALUE_DIGITS))));
    }
    m_pCandidateNames->setStringList(items);
    const bool bShown = m_pGuideLayer != nullptr;
    m_pCandidatesTitle->setText(QString::fromUtf8(msg::CHART_CANDIDATES).arg(items.size()));
    m_pCandidatesTitle->setVisible(bShown);
    m_pCandidateList->setVisible(bShown);
    m_pSelectButton->setVisible(bShown);
    m_pSelectButton->setEnabled(!items.isEmpty());
    // DropGuide calls this method without FillLeftOut, so the panel's visibility is settled here
    // for both lists: it stays while either has something to show.
    m_pSide->setVisible(bShown || !m_leftOut.empty());
}

QString CPropertyChartWnd::NoteText() const
{
    return m_pLeftOut->text();
}

QStringList CPropertyChartWnd::LeftOutItems() const
{
    return m_pLeftOutNames->stringList();
}

QStringList CPropertyChartWnd::CandidateItems() const
{
    return m_pCandidateNames->stringList();
}

// Hands over the materials in the list's order, best first; without candidates or a callback
// nothing happens.
void CPropertyChartWnd::SelectCandidates()
{
    if (m_onSelectMany && !m_candidates.empty())
        m_onSelectMany(m_candidates);
}

void CPropertyChartWnd::PlaceNames()
{
    // plotAreaChanged can arrive before the first drawing or in the middle of one, when there is
    // nothing to place or no series to map with.
    if (m_names.empty() || m_pMapping == nullptr)
        return;
    QAbstractSeries* series = m_pMapping;
    for (QGraphicsSimpleTextItem* name : m_names)
    {
        const QPointF at = m_pChart->mapToPosition(name->data(0).toPointF(), series);
        // The text starts 5 pixels right of the point, one beyond the marker's edge, and is
        // centred on it vertically: a name 16 high for a point at (100, 50) goes to (105, 42).
        name->setPos(at + QPointF(MARKER_SIZE / 2 + 1, -name->boundingRect().height() / 2));
    }
}

QString CPropertyChartWnd::LeftOutText() const
{
    return QString::fromStdString(m_pData->LeftOutText());
}

const CMaterial* CPropertyChartWnd::MaterialAt(const QXYSeries* series, const QPointF& point) const
{
    for (const auto& [pSeries, materials] : m_seriesMaterials)
    {
        if (pSeries != series)
            continue;
        // The series' signals give the point's values but no index, so the position is found by
        // comparing. Of two materials at the same place, the one earlier in the series is
        // returned.
        for (int i = 0, count = static_cast<int>(materials.size()); i < count; ++i)
            if (pSeries->at(i) == point)
                return materials[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void CPropertyChartWnd::OnPointClicked(const QXYSeries* series, const QPointF& point, bool bDouble)
{
    OnMaterialClicked(MaterialAt(series, point), bDouble);
}

void CPropertyChartWnd::OnMaterialClicked(const CMaterial* material, bool bDouble)
{
    const auto& action = bDouble ? m_onDoubleClicked : m_onClicked;
    if (material == nullptr || !action)
        return;
    // The list may be filled again (a double-click opens the property sheet,
    // which refills it on OK) and this chart drawn anew: not while the
    // series is still answering its mouse event.
    const unsigned nGeneration = m_nGeneration;
    // Runs once the current event is done. If the click was made on drawing 7 and a Draw has since
    // made it 8, the click is dropped without touching the material. Passing this as context also
    // cancels the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, material, bDouble, nGeneration] {
        if (nGeneration == m_nGeneration)
            (bDouble ? m_onDoubleClicked : m_onClicked)(material);
    });
}

void CPropertyChartWnd::OnPointHovered(const QXYSeries* series, const QPointF& point, bool bState)
{
    // Leaving a point and finding no material for it end alike: the tip is hidden.
    const CMaterial* material = bState ? MaterialAt(series, point) : nullptr;
    if (material == nullptr)
    {
        QToolTip::hideText();
        return;
    }
    ShowName(material);
}

QString CPropertyChartWnd::TipOf(const CMaterial* material) const
{
    // A material with a point gets its X and Y values on a second line; one without gets just its
    // type.
    for (const CChartPoint& point : m_pData->Points())
    {
        if (point.pEntry == material)
            return QString::fromUtf8(material->GetType()) + "\n" +
                   QString::fromStdString(m_pData->X().ValueText(point.dX) + ", " + m_pData->Y().ValueText(point.dY));
    }
    return QString::fromUtf8(material->GetType());
}

void CPropertyChartWnd::ShowName(const CMaterial* material)
{
    QToolTip::showText(QCursor::pos(), TipOf(material), m_pView);
}

bool CPropertyChartWnd::SaveTo(const QString& path)
{
    // The picture tells, as the window does, how many were left out.
    const QString leftOut = m_pLeftOut->text();
    // The note's label lies outside the view, so its text is drawn over the picture near the
    // bottom: in a view 600 high, the strip runs from 578 to 596.
    const auto noteLeftOut = [&](QPainter& painter) {
        if (!leftOut.isEmpty())
            painter.drawText(QRect(12, m_pView->height() - 22, m_pView->width() - 24, 18),
                             Qt::AlignLeft | Qt::AlignVCenter, leftOut);
    };
    // The ending chooses the format, in capitals or not: chart.SVG becomes a vector drawing, and a
    // name with another ending is written as PNG.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
    {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(m_pView->size());
        // The view box equals the size in pixels, so one unit is one pixel and the note's
        // coordinates hold for both formats.
        svg.setViewBox(QRect(QPoint(0, 0), m_pView->size()));
        svg.setTitle(QString::fromStdString(m_pData->Title()));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        m_pView->render(&painter);
        noteLeftOut(painter);
        return painter.end();
    }
    QPixmap picture = m_pView->grab();
    {
        // The block ends this painter before the picture is saved; a pixmap shouldn't be read
        // while one is still active on it.
        QPainter painter(&picture);
        noteLeftOut(painter);
    }
    return picture.save(path, "PNG");
}

// Cancel writes nothing; if SaveTo reports failure, the message names the path.
void CPropertyChartWnd::SaveAs()
{
    fw::FileDialog dialog(fw::FileDialog::Save, "png", "chart.png", msg::CHART_SAVE_FILTER);
    if (dialog.DoModal() != ID_OK)
        return;
    if (!SaveTo(QString::fromStdString(dialog.GetPathName())))
        fw::ShowMessageBox(msg::CHART_SAVE_FAILED + dialog.GetPathName());
}
