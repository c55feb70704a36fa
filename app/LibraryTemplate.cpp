#include "app/LibraryTemplate.h"

#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/View.h"
#include "res/ResourceIds.h"

// Until the library's own document and views exist, its windows hold a
// plain document with one empty view.
std::unique_ptr<fw::MultiDocTemplate> CreateLibraryTemplate()
{
    return std::make_unique<fw::MultiDocTemplate>(
        IDR_VORLINTYPE, [] { return std::make_unique<fw::Document>(); },
        [] { return std::make_unique<fw::ChildFrame>(); }, [](QWidget* parent) { return new fw::View(parent); });
}
