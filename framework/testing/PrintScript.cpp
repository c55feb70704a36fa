/*
 * Answers a print or preview request, either by painting the job into a PDF file or by returning a
 * result without painting.
 */
#include "framework/testing/PrintScript.h"

#include "framework/PrintJob.h"
#include "framework/StandardIds.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace fw::testing
{

int PrintScript::Play(PrintJob& job) const
{
    EXPECT_EQ(job.IsPreview(), m_bPreview)
        << "  " << (m_bPreview ? "preview" : "print") << " expected at " << m_where.file_name() << ":" << m_where.line();
    // Without a path, a preview counts as looked at and closed, a print as cancelled.
    if (!m_path)
        return job.IsPreview() ? ID_OK : ID_CANCEL;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Orientation and file name have to be set before painting starts.
    if (job.IsLandscape())
        printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(QString::fromStdString(*m_path));
    job.Paint(printer);
    return ID_OK;
}

} // namespace fw::testing
