/*
 * Ties a library's document, frame and first view together through three factories. The document
 * factory captures services by reference and passes on its address, so services must outlive the
 * template and its documents.
 */
#include "app/LibraryTemplate.h"

#include "app/ChildFrame.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "views/MatTreeView.h"

std::unique_ptr<fw::MultiDocTemplate> CreateLibraryTemplate(CLibraryServices& services)
{
    return std::make_unique<fw::MultiDocTemplate>(
        IDR_VORLINTYPE, [&services] { return std::make_unique<CVorlinDoc>(&services); },
        [] { return std::make_unique<CChildFrame>(); },
        [](QWidget* parent) { return new CMatTreeView(parent); }); // the frame's widget tree owns it
}
