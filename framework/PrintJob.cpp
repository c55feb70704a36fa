/*
 * Carries a title and a paint callback to the current modal host, which calls Paint with a
 * printer.
 */
#include "framework/PrintJob.h"

#include "framework/ModalHost.h"

#include <QPrinter>

namespace fw
{

PrintJob::PrintJob(std::string title, Painter paint, Window* parent)
    : m_strTitle(std::move(title)), m_paint(std::move(paint)), m_pParent(parent)
{
}

int PrintJob::DoPrint()
{
    // Both entry points set the flag, so one job can be previewed and then printed.
    m_bPreview = false;
    return ModalHost::Current().RunPrintJob(*this);
}

int PrintJob::DoPreview()
{
    m_bPreview = true;
    return ModalHost::Current().RunPrintJob(*this);
}

void PrintJob::Paint(QPrinter& printer) const
{
    printer.setDocName(QString::fromStdString(m_strTitle));
    if (m_paint)
        m_paint(printer);
}

} // namespace fw
