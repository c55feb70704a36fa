#pragma once

#include "framework/View.h"

class CMatDatabase;
class CVorlinDoc;

// The left pane of a library window: the category tree of the document's
// database and the current category (the one last clicked).
class CMatTreeView : public fw::View
{
public:
    explicit CMatTreeView(QWidget* parent = nullptr);
    ~CMatTreeView() override;

    CVorlinDoc* GetDocument() const;

    // Rebuilds the whole tree from the database; the root becomes current.
    void FillTree(CMatDatabase* pDatabase);
    // Removes every item.
    void DeleteAllItems();
};
