/*
 * Builds the library as one HTML text, turns it into a text document and sends that to the printer
 * or the preview. LibraryPrintDocument walks the category tree and AppendCategory adds a heading
 * and a table for each category it reaches. Siblings and materials are copied into vectors and
 * sorted there, so the library's own chains keep their order. Printing and preview share one job,
 * whose callback builds the document when it runs.
 */
#include "views/LibraryPrint.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "framework/PrintJob.h"
#include "views/CategoryOrder.h"

#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

constexpr const char* PATH_SEPARATOR = " \\ ";

// Names and descriptions may hold characters such as < or &, which would otherwise be read as
// markup. A null pointer gives an empty text.
QString Text(const char* bytes)
{
    return QString::fromUtf8(bytes).toHtmlEscaped();
}

std::vector<CMatCategory*> SortedChain(CMatCategory* pFirst)
{
    std::vector<CMatCategory*> chain;
    for (CMatCategory* pCategory = pFirst; pCategory != nullptr; pCategory = pCategory->m_pNext)
        chain.push_back(pCategory);
    // The stable sort keeps categories with identical names in their chain order.
    std::stable_sort(chain.begin(), chain.end(), [](const CMatCategory* left, const CMatCategory* right) {
        return CategorySortsBefore(QString::fromUtf8(left->m_szName), QString::fromUtf8(right->m_szName));
    });
    return chain;
}

// The list's order: type names byte by byte.
std::vector<const CMaterial*> SortedMaterials(const CMatCategory& category)
{
    std::vector<const CMaterial*> materials;
    for (const CMaterial* pEntry = category.m_pFirstMaterial; pEntry != nullptr; pEntry = pEntry->m_pNext)
        materials.push_back(pEntry);
    std::stable_sort(materials.begin(), materials.end(), [](const CMaterial* left, const CMaterial* right) {
        // Unlike the categories, this order minds case: "Zinc" comes before "alloy", as capitals
        // have the lower byte values.
        return std::strcmp(left->GetType(), right->GetType()) < 0;
    });
    return materials;
}

// A category under its full path, then its materials in a table across the page.
void AppendCategory(QString& html, const QString& path, const CMatCategory& category)
{
    // The path is already escaped piece by piece, so escaping it again here would show the
    // entities as text.
    html += QStringLiteral("<h3>%1</h3>").arg(path);
    const std::vector<const CMaterial*> materials = SortedMaterials(category);
    if (materials.empty())
    {
        html += QStringLiteral("<p><i>No materials</i></p>");
        return;
    }
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">"
                           "<tr><th align=\"left\" width=\"22%\">Type</th><th align=\"left\">Description</th>"
                           "<th align=\"left\" width=\"24%\">Last Updated</th></tr>");
    for (const CMaterial* pEntry : materials)
    {
        const CMatTime* time = pEntry->GetTime();
        // All three texts go in with one arg call, so a %2 within a description stays as written.
        // A material without a time gets an empty cell.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(Text(pEntry->GetType()), Text(pEntry->GetDescription()),
                         time != nullptr ? QString::fromStdString(time->FormatListTime()) : QString());
    }
    html += QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> LibraryPrintDocument(const CMatDatabase& database, const std::string& title)
{
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                       .arg(QString::fromStdString(title).toHtmlEscaped(), Text(database.GetIndexFile()));
    // Depth first in the tree's order; an explicit stack keeps deep trees off the call stack.
    struct Pending
    {
        CMatCategory* category;
        QString path;
    };
    std::vector<Pending> pending;
    // Without a root, the document holds just the title and the index file's name.
    if (database.GetRoot() != nullptr)
        pending.push_back({database.GetRoot(), Text(database.GetRoot()->m_szName)});
    while (!pending.empty())
    {
        // Taken off the stack before the children are pushed, since pushing may move the vector's
        // elements.
        Pending next = std::move(pending.back());
        pending.pop_back();
        AppendCategory(html, next.path, *next.category);
        const std::vector<CMatCategory*> children = SortedChain(next.category->m_pFirstChild);
        // Pushed in reverse because the last one in comes out first: for children A, B, C the
        // stack receives C, B, A, so A and everything below it are printed before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, next.path + PATH_SEPARATOR + Text((*child)->m_szName)});
    }
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

namespace
{

// The callback holds its own copy of the title but only a reference to the database, which must
// therefore outlive the job.
fw::PrintJob LibraryJob(const CMatDatabase& database, const std::string& title, fw::Window* parent)
{
    return fw::PrintJob(
        title,
        [&database, title](QPrinter& printer) {
            const std::unique_ptr<QTextDocument> document = LibraryPrintDocument(database, title);
            document->print(&printer);
        },
        parent);
}

} // namespace

void PrintLibrary(const CMatDatabase& database, const std::string& title, fw::Window* parent)
{
    // The job is a temporary that lasts until DoPrint returns.
    LibraryJob(database, title, parent).DoPrint();
}

void PreviewLibrary(const CMatDatabase& database, const std::string& title, fw::Window* parent)
{
    LibraryJob(database, title, parent).DoPreview();
}
