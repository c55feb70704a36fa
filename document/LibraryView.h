#pragma once

#include "framework/View.h"

#include <vector>

class CLibraryHint;
class CLibraryServices;
class CMatCategory;
class CMaterial;
class CVorlinDoc;

// A view of a library window. It fills itself from its document and
// follows the document's hints; the document's commands ask the views of
// the active window what the user chose there.
class CLibraryView : public fw::View
{
public:
    explicit CLibraryView(QWidget* parent = nullptr) : fw::View(parent) {}

    CVorlinDoc* GetDocument() const;
    // What the document shares with its views; nullptr without a program.
    CLibraryServices* Services() const;

    // The window's current category (the tree's), or nullptr.
    virtual CMatCategory* ChosenCategory() const { return nullptr; }
    // The list's selected rows' materials in row order, and whether there
    // is one (asked whenever the commands' states are brought up to date).
    virtual std::vector<CMaterial*> ChosenMaterials() const { return {}; }
    virtual bool HasChosenMaterials() const { return false; }
    // The material of the row last clicked in the list, or nullptr.
    virtual CMaterial* ClickedMaterial() const { return nullptr; }
    // The rows the view lists.
    virtual int MaterialCount() const { return 0; }

    void OnUpdate(fw::View* sender, const fw::UpdateHint& hint) final;

protected:
    // A hint of the document, for this view; one of another window's
    // choices never arrives here.
    virtual void OnLibraryUpdate(const CLibraryHint& hint) = 0;
    // Tells the views of this window (this one included) a choice made here.
    void TellWindow(CLibraryHint hint);
};
