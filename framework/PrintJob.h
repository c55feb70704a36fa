#pragma once

#include <functional>
#include <string>

class QPrinter;

namespace fw
{

class Window;

// Printing or previewing a document's pages through the current modal host.
// The program's host asks for a printer (or opens the preview window) and
// lets the job paint; a test's host lets it paint into a file.
class PrintJob
{
public:
    // Paints every page on the printer, starting new pages with newPage().
    using Painter = std::function<void(QPrinter& printer)>;

    PrintJob(std::string title, Painter paint, Window* parent = nullptr);

    // ID_OK once the pages were printed, ID_CANCEL when the user cancelled.
    int DoPrint();
    // ID_OK once the preview window has closed.
    int DoPreview();

    bool IsPreview() const { return m_bPreview; }
    // Pages across the paper, proposed before the print dialog opens.
    void SetLandscape(bool landscape) { m_bLandscape = landscape; }
    bool IsLandscape() const { return m_bLandscape; }
    const std::string& Title() const { return m_strTitle; }
    Window* Parent() const { return m_pParent; }

    // For modal hosts: the pages on a printer they set up.
    void Paint(QPrinter& printer) const;

private:
    std::string m_strTitle;
    Painter m_paint;
    Window* m_pParent;
    bool m_bPreview = false;
    bool m_bLandscape = false;
};

} // namespace fw
