/*
 * Builds the library report as one HTML string, lets a QTextDocument lay it out and paints it page
 * by page under a running header. LibraryPrintDocument walks the category tree and AppendCategory
 * adds a heading and a table for each category, reading the values of one category at a time.
 * PaintReport then cuts the laid-out document into strips as high as the space below the header.
 * Printing and preview run the same job, so both get their pages from the same code. Names, types
 * and descriptions must pass through Text before they enter the HTML.
 */
#include "document/LibraryPrint.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "framework/PrintJob.h"
#include "units/UnitSystem.h"
#include "document/CategoryOrder.h"
#include "document/PropertyColumns.h"
#include "document/PropertyValueCache.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Joined into the HTML as it stands, so it may not contain characters that are markup there.
constexpr const char* PATH_SEPARATOR = " \\ ";
// Column widths in percent of the page: type, description, last update,
// then each of the eight values.
constexpr int TYPE_WIDTH = 9;
constexpr int DESCRIPTION_WIDTH = 13;
constexpr int TIME_WIDTH = 12;
constexpr int VALUE_WIDTH = 8; // 9 + 13 + 12 + 8 * 8 = 98, the rest for the cell borders

// Reads the bytes as UTF-8 and escapes them for HTML: a type "A<B" becomes "A&lt;B" and cannot
// open a tag.
QString Text(const char* bytes)
{
    return QString::fromUtf8(bytes).toHtmlEscaped();
}

// Sorts pointers to the siblings and leaves the linked chain itself as it was. The sort is stable,
// so categories that compare equal keep their chain order.
std::vector<CMatCategory*> SortedChain(CMatCategory* pFirst)
{
    std::vector<CMatCategory*> chain;
    for (CMatCategory* pCategory = pFirst; pCategory != nullptr; pCategory = pCategory->m_pNext)
        chain.push_back(pCategory);
    std::stable_sort(chain.begin(), chain.end(), [](const CMatCategory* left, const CMatCategory* right) {
        return CategorySortsBefore(QString::fromUtf8(left->m_szName), QString::fromUtf8(right->m_szName));
    });
    return chain;
}

// The list's order: type names byte by byte.
std::vector<CMaterial*> SortedMaterials(const CMatCategory& category)
{
    std::vector<CMaterial*> materials;
    for (CMaterial* pEntry = category.m_pFirstMaterial; pEntry != nullptr; pEntry = pEntry->m_pNext)
        materials.push_back(pEntry);
    // A byte comparison puts "10" before "9" and "Z" before "a"; equal types keep their order in
    // the category.
    std::stable_sort(materials.begin(), materials.end(), [](const CMaterial* left, const CMaterial* right) {
        return std::strcmp(left->GetType(), right->GetType()) < 0;
    });
    return materials;
}

QString HeaderCell(const QString& text, int width)
{
    // The width goes in first and the text last, so a "%1" inside the text is not taken for a
    // place marker. With width 9 the attribute reads "9%".
    return QStringLiteral("<th align=\"left\" width=\"%1%\">%2</th>").arg(width).arg(text);
}

// The table's first row: the three texts, then each property with its unit below it.
QString HeaderRow(const ReportUnits& units)
{
    QString row = QStringLiteral("<tr>") + HeaderCell(QStringLiteral("Type"), TYPE_WIDTH) +
                  HeaderCell(QStringLiteral("Description"), DESCRIPTION_WIDTH) +
                  HeaderCell(QStringLiteral("Last Updated"), TIME_WIDTH);
    // The rows in AppendCategory walk the same PropertyColumns, which keeps each value under its
    // own heading.
    for (const PropertyColumn& column : PropertyColumns())
    {
        const std::string unit = PropertyUnit(column, units.pDisplay);
        QString text = Text(column.pszLabel);
        if (!unit.empty())
            text += QStringLiteral("<br>") + Text(unit.c_str());
        row += HeaderCell(text, VALUE_WIDTH);
    }
    return row + QStringLiteral("</tr>");
}

// A category under its full path, then its materials in a table across the page.
void AppendCategory(QString& html, const QString& path, const CMatCategory& category, const std::string& dataFile,
                    const ReportUnits& units)
{
    // The path arrives already escaped, piece by piece, from LibraryPrintDocument; escaping it
    // again would print the entities as text.
    html += QStringLiteral("<h3>%1</h3>").arg(path);
    const std::vector<CMaterial*> materials = SortedMaterials(category);
    if (materials.empty())
    {
        html += QStringLiteral("<p><i>No materials</i></p>");
        return;
    }
    // The values of the category's records, read in the data file's order.
    CPropertyValueCache values;
    // The cache gets the address of the sorted vector and is asked by index below, so the vector
    // must keep its order and outlive the cache.
    values.Reset(&materials, dataFile);
    values.ReadAll();
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">") +
            HeaderRow(units);
    const std::span<const PropertyColumn> columns = PropertyColumns();
    for (std::size_t i = 0; i < materials.size(); ++i)
    {
        const CMaterial* pEntry = materials[i];
        const CMatTime* time = pEntry->GetTime();
        // The three-argument form of arg fills all markers in one pass, so a "%2" typed into a
        // description stays as it is.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td style=\"white-space: nowrap\">%3</td>")
                    .arg(Text(pEntry->GetType()), Text(pEntry->GetDescription()),
                         time != nullptr ? QString::fromStdString(time->FormatListTime()) : QString());
        const CPropertyValueCache::Values* read = values.Get(static_cast<std::uint32_t>(i));
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            // A missing value still gets its empty cell, so every row has eleven cells and the
            // later columns do not shift.
            const QString value = read != nullptr && units.pStorage != nullptr
                                      ? QString::fromStdString(
                                            PropertyColumnText(columns[c], (*read)[c], units.pStorage, units.pDisplay))
                                      : QString(); // a record that cannot be read
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(value);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> LibraryPrintDocument(const CMatDatabase& database, const std::string& title,
                                                    const ReportUnits& units)
{
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                       .arg(QString::fromStdString(title).toHtmlEscaped(), Text(database.GetIndexFile()));
    if (units.pDisplay != nullptr)
        html += QStringLiteral("<p>%1</p>").arg(Text(units.pDisplay->m_szName));
    // Depth first in the tree's order; an explicit stack keeps deep trees off the call stack.
    struct Pending
    {
        CMatCategory* category;
        QString path;
    };
    std::vector<Pending> pending;
    // A database without a root yields a report of the title lines only.
    if (database.GetRoot() != nullptr)
        pending.push_back({database.GetRoot(), Text(database.GetRoot()->m_szName)});
    while (!pending.empty())
    {
        // Moved out before pop_back destroys the element; the push_back calls below may also move
        // the stack's storage.
        Pending next = std::move(pending.back());
        pending.pop_back();
        AppendCategory(html, next.path, *next.category, database.GetDataFile(), units);
        const std::vector<CMatCategory*> children = SortedChain(next.category->m_pFirstChild);
        // Pushed in reverse because the last one pushed is taken first: for children A and B the
        // stack gets B, then A, and A's whole subtree is printed before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, next.path + PATH_SEPARATOR + Text((*child)->m_szName)});
    }
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(7.5); // eleven columns across a page
    document->setDefaultFont(font);
    document->setHtml(html);
    return document;
}

void PaintReport(QPrinter& printer, QTextDocument& document, const std::string& title)
{
    QPainter painter(&printer);
    // The painter is inactive when it could not begin on the printer; nothing is drawn then.
    if (!painter.isActive())
        return;
    // Has the layout measure fonts at the printer's resolution instead of the screen's. It comes
    // before the page size and page count, which depend on those measures.
    document.documentLayout()->setPaintDevice(&printer);
    // Only the size of the printable area is taken; its offset on the paper is dropped because the
    // painter's origin is already there.
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    QFont headerFont = document.defaultFont();
    headerFont.setPointSizeF(8);
    painter.setFont(headerFont);
    const double line = painter.fontMetrics().height();
    const double headerHeight = 2 * line; // the header's line and a gap below it
    const QRectF body(0, headerHeight, page.width(), page.height() - headerHeight);
    // Breaks the text into pages of exactly the body's height, which the strip arithmetic in the
    // loop relies on.
    document.setPageSize(body.size());
    const int pages = document.pageCount();
    for (int p = 0; p < pages; ++p)
    {
        // The printer starts on its first page, so a new one is asked for only between pages;
        // otherwise the output would begin with a blank sheet.
        if (p > 0)
            printer.newPage();
        // Every page: the library's name on the left, its number on the right, a rule below.
        painter.setFont(headerFont);
        const QRectF header(0, 0, page.width(), line);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        // At 1.3 line heights the rule lies in the gap between the header text, which ends at 1,
        // and the body, which starts at 2.
        painter.drawLine(QPointF(0, line * 1.3), QPointF(page.width(), line * 1.3));
        painter.save();
        // Moves strip p of the document to just below the header. With a header of 40 and a body
        // of 1000, page index 2 shifts by 40 - 2000 = -1960, so document position 2000 lands at
        // 40.
        painter.translate(0, headerHeight - p * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // The clip is in document coordinates, so it is set after the translation. It keeps text
        // of the neighbouring pages out of the header and the margin.
        context.clip = QRectF(0, p * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, without which the next page's header would be drawn out of
        // place.
        painter.restore();
    }
}

namespace
{

fw::PrintJob LibraryJob(const CMatDatabase& database, const std::string& title, const ReportUnits& units,
                        fw::Window* parent)
{
    // The title and units are copied into the job, but the database is held by reference and must
    // outlive it. Both callers run the job to its end in the same statement. The document is built
    // only when the job calls back with a printer.
    fw::PrintJob job(
        title,
        [&database, title, units](QPrinter& printer) {
            const std::unique_ptr<QTextDocument> document = LibraryPrintDocument(database, title, units);
            PaintReport(printer, *document, title);
        },
        parent);
    job.SetLandscape(true); // eleven columns
    return job;
}

} // namespace

void PrintLibrary(const CMatDatabase& database, const std::string& title, const ReportUnits& units,
                  fw::Window* parent)
{
    LibraryJob(database, title, units, parent).DoPrint();
}

void PreviewLibrary(const CMatDatabase& database, const std::string& title, const ReportUnits& units,
                    fw::Window* parent)
{
    LibraryJob(database, title, units, parent).DoPreview();
}
