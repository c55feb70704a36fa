/*
 * Routes hints between a library document and the views of its windows. TellWindow stamps a hint
 * with the view's own frame and sends it through the document, and OnUpdate drops a stamped hint
 * in the views of other frames.
 */
#include "document/LibraryView.h"

#include "document/LibraryHint.h"
#include "document/VorlinDoc.h"

CVorlinDoc* CLibraryView::GetDocument() const
{
    return dynamic_cast<CVorlinDoc*>(fw::View::GetDocument());
}

CLibraryServices* CLibraryView::Services() const
{
    const CVorlinDoc* document = GetDocument();
    return document != nullptr ? document->Services() : nullptr;
}

void CLibraryView::OnUpdate(fw::View*, const fw::UpdateHint& hint)
{
    const auto* library = dynamic_cast<const CLibraryHint*>(&hint);
    if (library == nullptr)
        return;
    // A hint without a window is meant for the views of every window.
    if (library->m_pWindow != nullptr && library->m_pWindow != GetParentFrame())
        return;
    OnLibraryUpdate(*library);
}

void CLibraryView::TellWindow(CLibraryHint hint)
{
    hint.m_pWindow = GetParentFrame();
    // Without a document there is nobody to pass the hint on, so the view handles it directly.
    if (CVorlinDoc* document = GetDocument())
        document->UpdateAllViews(nullptr, hint);
    else
        OnLibraryUpdate(hint);
}
