#include "views/PropertyChartWnd.h"

#include "database/MatCategory.h"
#include "selection/ChartColours.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/StandardIds.h"
#include "res/SelectionMessages.h"
#include "views/ChartPointLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>
#include <QPushButton>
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
constexpr int MARKER_SIZE = 8;
constexpr int DEFAULT_WIDTH = 900;
constexpr int DEFAULT_HEIGHT = 640;

// A marker drawn once and stamped at every point: the chart then paints
// its points itself rather than keeping an item for each of them.
QImage MarkerImage(const QColor& colour)
{
    QImage image(MARKER_SIZE, MARKER_SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 0.5));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, MARKER_SIZE - 1, MARKER_SIZE - 1));
    return image;
}

QAbstractAxis* NewAxis(const CChartAxis& axis)
{
    const QString title = QString::fromStdString(axis.Title());
    if (axis.bLog)
    {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        log->setLabelFormat("%.0e");
        log->setRange(axis.dMin, axis.dMax);
        log->setTitleText(title);
        return log;
    }
    auto* linear = new QValueAxis;
    linear->setRange(axis.dMin, axis.dMax);
    linear->setTickCount(std::max<int>(2, static_cast<int>(axis.ticks.size())));
    linear->setLabelFormat("%g");
    linear->setTitleText(title);
    return linear;
}

// The legend's text of a colour: its category, or the first of those that
// share it and how many more.
QString SeriesName(const CPropertyChart& chart, std::size_t nColour)
{
    const auto& groups = chart.Groups();
    const QString first = QString::fromUtf8(groups[nColour]->GetName());
    const std::size_t nSharing = (groups.size() - nColour + CChartColours::COUNT - 1) / CChartColours::COUNT;
    return nSharing <= 1 ? first : QString::fromUtf8(msg::CHART_MORE_CATEGORIES).arg(first).arg(nSharing - 1);
}

void FillPropertyList(QComboBox& list, std::size_t nChosen)
{
    for (const CMaterialProperty& property : MATERIAL_PROPERTIES)
        list.addItem(QString::fromUtf8(property.pszTitle));
    list.setCurrentIndex(static_cast<int>(nChosen));
}

}  // namespace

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
    delete m_pView;
}

namespace
{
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
    auto* save = new QPushButton(QString::fromUtf8(msg::CHART_SAVE), this);
    m_pLeftOut = new QLabel(this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QString::fromUtf8(msg::CHART_X_AXIS), this));
    controls->addWidget(m_pXList);
    controls->addWidget(new QLabel(QString::fromUtf8(msg::CHART_Y_AXIS), this));
    controls->addWidget(m_pYList);
    controls->addWidget(m_pLogBox);
    controls->addWidget(m_pNamesBox);
    controls->addStretch();
    controls->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_pView, 1);
    layout->addWidget(m_pLeftOut);

    const auto axesChanged = [this] {
        SetAxes(static_cast<std::size_t>(m_pXList->currentIndex()), static_cast<std::size_t>(m_pYList->currentIndex()));
    };
    connect(m_pXList, &QComboBox::currentIndexChanged, this, axesChanged);
    connect(m_pYList, &QComboBox::currentIndexChanged, this, axesChanged);
    connect(m_pLogBox, &QCheckBox::toggled, this, [this](bool bLog) { SetLogarithmic(bLog); });
    connect(m_pNamesBox, &QCheckBox::toggled, this, [this](bool bShown) { SetNamesShown(bShown); });
    connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(m_pChart, &QChart::plotAreaChanged, this, [this] { PlaceNames(); });
}

void CPropertyChartWnd::SetMaterials(std::vector<const CMaterial*> materials, std::string strDataFile, int nSystem)
{
    m_materials = std::move(materials);
    m_strDataFile = std::move(strDataFile);
    m_nSystem = nSystem >= 0 && nSystem < 5 ? nSystem : 0;
    Rebuild();
}

void CPropertyChartWnd::SetAxes(std::size_t nX, std::size_t nY)
{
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
    m_pData->SetLogarithmic(bLog);
    Draw();
}

void CPropertyChartWnd::SetNamesShown(bool bShown)
{
    const QSignalBlocker quiet(m_pNamesBox);
    m_pNamesBox->setChecked(bShown);
    Draw();
}

void CPropertyChartWnd::Rebuild()
{
    m_pData = std::make_unique<CPropertyChart>(static_cast<std::size_t>(m_pXList->currentIndex()),
                                               static_cast<std::size_t>(m_pYList->currentIndex()), m_nSystem,
                                               m_pLogBox->isChecked());
    if (!m_materials.empty() && !m_pData->Build(m_materials, m_strDataFile.c_str()))
    {
        const std::string failure = m_pData->GetFailure();
        m_pData = std::make_unique<CPropertyChart>(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, m_nSystem, true);
        Draw();
        m_pLeftOut->setText(QString::fromStdString(failure));
        return;
    }
    Draw();
}

void CPropertyChartWnd::Draw()
{
    ++m_nGeneration;
    for (QGraphicsSimpleTextItem* name : m_names)
        delete name;  // a child of the chart, taken out of it
    m_names.clear();
    delete m_pLayer;  // a child of the chart, taken out of it
    m_pLayer = nullptr;
    m_seriesMaterials.clear();
    m_pChart->removeAllSeries();
    for (QAbstractAxis* axis : m_pChart->axes())
    {
        m_pChart->removeAxis(axis);
        delete axis;
    }
    m_pChart->setTitle(QString::fromStdString(m_pData->Title()));

    // One series a colour, its points in the order of the list: a category
    // a series, and beyond a dozen categories those that share a colour.
    const std::size_t nSeries = std::min(m_pData->Groups().size(), CChartColours::COUNT);
    const bool bLayer = m_pData->Points().size() > SERIES_POINT_LIMIT;
    std::vector<QList<QPointF>> points(nSeries);
    m_seriesMaterials.resize(nSeries);
    std::vector<CChartPointLayer::CPoint> layerPoints;
    for (const CChartPoint& point : m_pData->Points())
    {
        const std::size_t nColour = point.nGroup % CChartColours::COUNT;
        if (bLayer)
        {
            layerPoints.push_back({QPointF(point.dX, point.dY), static_cast<int>(nColour), point.pEntry});
            continue;
        }
        points[nColour].append(QPointF(point.dX, point.dY));
        m_seriesMaterials[nColour].second.push_back(point.pEntry);
    }
    for (std::size_t group = 0; group < points.size(); ++group)
    {
        auto* series = new QScatterSeries;
        const QColor colour(CChartColours::OfGroup(group));
        series->setName(SeriesName(*m_pData, group));
        series->setColor(colour);
        series->setBorderColor(Qt::white);
        series->setMarkerSize(MARKER_SIZE);
        series->setLightMarker(MarkerImage(colour));
        series->replace(points[group]);
        m_seriesMaterials[group].first = series;
        connect(series, &QXYSeries::clicked, this, [this, series](const QPointF& p) { OnPointClicked(series, p, false); });
        connect(series, &QXYSeries::doubleClicked, this,
                [this, series](const QPointF& p) { OnPointClicked(series, p, true); });
        connect(series, &QXYSeries::hovered, this,
                [this, series](const QPointF& p, bool bState) { OnPointHovered(series, p, bState); });
        m_pChart->addSeries(series);
    }
    AddAxes();
    m_pChart->legend()->setVisible(!points.empty());
    if (bLayer && !m_seriesMaterials.empty())
    {
        std::vector<QImage> markers;
        for (std::size_t nColour = 0; nColour < nSeries; ++nColour)
            markers.push_back(MarkerImage(QColor(CChartColours::OfGroup(nColour))));
        m_pLayer = new CChartPointLayer(*m_pChart, *m_seriesMaterials.front().first, std::move(markers));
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

    QString leftOut = LeftOutText();
    if (m_pData->Points().empty())
        leftOut = QString::fromUtf8(msg::CHART_EMPTY) + (leftOut.isEmpty() ? QString() : "  " + leftOut);
    if (m_pNamesBox->isChecked())
    {
        for (const CChartPoint& point : m_pData->Points())
        {
            if (m_names.size() >= static_cast<std::size_t>(msg::CHART_MAX_NAMES))
            {
                leftOut += (leftOut.isEmpty() ? "" : "  ") + QString::fromUtf8(msg::CHART_NAMES_CUT);
                break;
            }
            auto* name = new QGraphicsSimpleTextItem(QString::fromUtf8(point.pEntry->GetType()), m_pChart);
            name->setData(0, QPointF(point.dX, point.dY));
            m_names.push_back(name);
        }
        PlaceNames();
    }
    m_pLeftOut->setText(leftOut);
}

void CPropertyChartWnd::AddAxes()
{
    QAbstractAxis* x = NewAxis(m_pData->X());
    QAbstractAxis* y = NewAxis(m_pData->Y());
    m_pChart->addAxis(x, Qt::AlignBottom);
    m_pChart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : m_pChart->series())
    {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void CPropertyChartWnd::PlaceNames()
{
    if (m_names.empty() || m_seriesMaterials.empty())
        return;
    QAbstractSeries* series = m_seriesMaterials.front().first;
    for (QGraphicsSimpleTextItem* name : m_names)
    {
        const QPointF at = m_pChart->mapToPosition(name->data(0).toPointF(), series);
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
    QTimer::singleShot(0, this, [this, material, bDouble, nGeneration] {
        if (nGeneration == m_nGeneration)
            (bDouble ? m_onDoubleClicked : m_onClicked)(material);
    });
}

void CPropertyChartWnd::OnPointHovered(const QXYSeries* series, const QPointF& point, bool bState)
{
    const CMaterial* material = bState ? MaterialAt(series, point) : nullptr;
    if (material == nullptr)
    {
        QToolTip::hideText();
        return;
    }
    ShowName(material);
}

void CPropertyChartWnd::ShowName(const CMaterial* material)
{
    QToolTip::showText(QCursor::pos(), QString::fromUtf8(material->GetType()), m_pView);
}

bool CPropertyChartWnd::SaveTo(const QString& path)
{
    // The picture tells, as the window does, how many were left out.
    const QString leftOut = m_pLeftOut->text();
    const auto noteLeftOut = [&](QPainter& painter) {
        if (!leftOut.isEmpty())
            painter.drawText(QRect(12, m_pView->height() - 22, m_pView->width() - 24, 18),
                             Qt::AlignLeft | Qt::AlignVCenter, leftOut);
    };
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
    {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(m_pView->size());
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
        QPainter painter(&picture);
        noteLeftOut(painter);
    }
    return picture.save(path, "PNG");
}

void CPropertyChartWnd::SaveAs()
{
    fw::FileDialog dialog(fw::FileDialog::Save, "png", "chart.png", msg::CHART_SAVE_FILTER);
    if (dialog.DoModal() != ID_OK)
        return;
    if (!SaveTo(QString::fromStdString(dialog.GetPathName())))
        fw::ShowMessageBox(msg::CHART_SAVE_FAILED + dialog.GetPathName());
}
