// Printing and print preview of a library: the pages hold the category tree
// in order with each category's materials, read back from a PDF printer.
#include "LibraryFixture.h"

#include "database/MatDatabase.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "document/LibraryPrint.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include "tests/helpers/SkipOutsideCi.h"

#include <QItemSelectionModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTreeView>

// Skips a test without poppler's pdftotext, but never in CI, where it fails.
#define REQUIRE_PDFTOTEXT()                                                        \
    do                                                                             \
    {                                                                              \
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) \
            SKIP_OUTSIDE_CI("pdftotext (poppler-utils) is not installed");         \
    } while (false)

namespace
{

// The text of a PDF file's pages, through poppler's pdftotext.
std::string PdfText(const std::string& path)
{
    QProcess process;
    // The "-" as output name makes pdftotext write the text to its standard output, where it is
    // read back once the process has ended.
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
    // waitForFinished is false when the program could not start or still runs after 30 seconds.
    // That case and a failing exit code both give an empty string, which InOrder then reports as
    // its first part missing.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// Runs of blanks as one blank: text extraction does not keep them.
std::string OneBlank(const std::string& text)
{
    std::string single;
    for (const char c : text)
    {
        // A blank is dropped only after another blank, so "a   b" becomes "a b" and a leading run
        // keeps one. Line breaks are left alone: a text that wraps on the page does not match as
        // one part.
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    }
    return single;
}

// True when the texts appear in this order.
::testing::AssertionResult InOrder(const std::string& pages, const std::vector<std::string>& parts)
{
    const std::string text = OneBlank(pages);
    // Each search starts where the last match ended, so a text listed twice must occur twice: the
    // second "S235" of ExpectedOrder has to come after the "Shared" heading. Other text between
    // two parts is accepted.
    std::size_t at = 0;
    for (const std::string& whole : parts)
    {
        // The part is squeezed like the pages; otherwise one with two blanks in a row could not be
        // found.
        const std::string part = OneBlank(whole);
        const std::size_t found = text.find(part, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << part << "\" missing or out of order in:\n" << text;
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Keeps the expected sequence in one place, so that printing and preview are held to the same
// pages.
class LibraryPrintTest : public LibraryTest
{
protected:
    // Categories come parent first, each headed by its full path, with its own materials before
    // its subcategories. Letter case matters here: "aluminium" stands before "Steels", but "a36"
    // after "S355". An empty category still has its heading, followed by "No materials".
    std::vector<std::string> ExpectedOrder(CVorlinDoc& document) const
    {
        CMatDatabase& database = *document.GetDatabase();
        // The time is taken from the opened library and formatted by the material's own method, so
        // no fixed date is written here. Metals/Steels must hold an S235 for this.
        const std::string s235Time =
            database.FindMaterial(FindCategory(database, "Metals/Steels"), "S235")->GetTime()->FormatListTime();
        return {"steel.idx",
                "Material Category",
                "Material Category \\ Ceramics",
                "No materials",
                "Material Category \\ Metals",
                "Titanium",
                "Grade 5",
                "Material Category \\ Metals \\ aluminium",
                "6061-T6",
                "Material Category \\ Metals \\ Steels",
                "S235",
                "Structural steel",
                s235Time,
                "S355",
                "a36",
                "Material Category \\ Polymers",
                "PTFE",
                "Material Category \\ Shared",
                "S235"};
    }
};

TEST_F(LibraryPrintTest, CtrlPPrintsTheTreeInOrderWithTheMaterialsOfEachCategory)
{
    REQUIRE_PDFTOTEXT();
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    EXPECT_FALSE(Frame().QueryCommand(ID_FILE_PRINT).IsEnabled()) << "no row selected in the list";

    // The list has to show the materials of Steels before its first row can be selected.
    Click(tree, Item(tree, "Metals/Steels"));
    QTreeView& rows = *List(*document).ListCtrl();
    // Rows widens the one index to its whole row. The selection only enables the command: the
    // pages still hold the whole tree, as the expected order shows.
    rows.selectionModel()->select(rows.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(Frame().QueryCommand(ID_FILE_PRINT).IsEnabled());

    const std::string printed = Folder() + "/printed.pdf";
    // The answer is scripted before the command, because the print job runs inside ExecuteCommand.
    // The flag is false for printing and true for the preview.
    m_host.ExpectPrint(false).ToPdf(printed);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PRINT));
    EXPECT_TRUE(InOrder(PdfText(printed), ExpectedOrder(*document)));

    // A second file keeps the pages of the first run from satisfying the check of the preview.
    const std::string previewed = Folder() + "/previewed.pdf";
    m_host.ExpectPrint(true).ToPdf(previewed);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(InOrder(PdfText(previewed), ExpectedOrder(*document)));

    m_host.ExpectPrint(false); // cancelled: nothing printed
    // The command still counts as carried out when the user cancels.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PRINT));
}

// Previews the same library twice, with its unit system changed in between. No row is selected
// here: unlike Print, the preview runs without one.
TEST_F(LibraryPrintTest, ThePagesShowTheValuesInTheLibrarysUnitSystemWithAHeaderAndPageNumbers)
{
    REQUIRE_PDFTOTEXT();
    // S235 carries E = 2e11 Pa and nu = 0.29 (the sample library).
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    const std::string si = Folder() + "/si.pdf";
    m_host.ExpectPrint(true).ToPdf(si);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    const std::string siText = PdfText(si);
    // The total after "Page 1 of" is left open, so the number of pages may change. The single "0"
    // is met by the first zero digit after "0.29", as parts are matched as plain substrings.
    EXPECT_TRUE(InOrder(siText, {"steel.idx", "Page 1 of", "SI units in meter", "Material Category \\ Metals \\ Steels",
                                 "Modulus of", "(Pa)", "S235", "Structural steel", "2e+11", "0.29", "0", "S355"}));
    // This unit is looked for anywhere in the pages, apart from the ordered list above.
    EXPECT_NE(siText.find("(kg)/(m)(m)"), std::string::npos) << "each value's unit in the table's head";

    // U.S. customary in inches: 2e11 Pa / 6894.755 Pa/psi = 29007557.19 psi,
    // shown as the list shows it, with six significant digits.
    document->GetDatabase()->SetUnitSystem(4);
    // Only values with a unit change: the modulus goes from 2e+11 to 2.90076e+07, while the ratio
    // 0.29 reads the same in both files.
    const std::string inch = Folder() + "/inch.pdf";
    m_host.ExpectPrint(true).ToPdf(inch);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(InOrder(PdfText(inch), {"U.S. Customary in inch", "Material Category \\ Metals \\ Steels", "(psi)",
                                        "S235", "2.90076e+07", "0.29", "S355"}));
    // A picture of the first page, when pictures are asked for.
    if (const QByteArray dir = qgetenv("VORLIN_SCREENSHOT_DIR"); !dir.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                     QStringLiteral("1"), QString::fromStdString(si),
                                                     QString::fromUtf8(dir) + QStringLiteral("/printed-page")});
}
