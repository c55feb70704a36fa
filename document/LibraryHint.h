#pragma once

#include "framework/UpdateHint.h"

#include <vector>

class CMatCategory;
class CMaterial;

namespace fw
{
class ChildFrame;
}

// What a library document tells its views. Changes to the library reach
// every view; a window's own choices (its current category, what its list
// shows) name that window and concern only its views.
class CLibraryHint final : public fw::UpdateHint
{
public:
    enum class Kind
    {
        // The library: every view starts again from the document.
        LibraryLoaded,
        // m_pCategory joined its parent.
        CategoryAdded,
        // m_pCategory has a new name.
        CategoryRenamed,
        // m_pCategory and everything below it are about to go.
        CategoryRemoving,
        // The entries of m_materials are about to go (they are still valid).
        MaterialsRemoving,
        // Entries joined or left m_pCategory.
        MaterialsChanged,
        // The values, type names or descriptions of m_materials changed.
        ValuesChanged,
        // The library's unit system changed.
        UnitSystemChanged,
        // The library is closing: its windows go next.
        Closing,
        // m_pWindow's current category is now m_pCategory (its list shows it).
        CategoryChosen,
        // m_pWindow's tree highlights m_pCategory; its list stays.
        CategoryMarked,
        // m_pWindow's list shows m_materials, a find's or a search's result.
        ResultFound,
    };

    explicit CLibraryHint(Kind kind, CMatCategory* pCategory = nullptr) : m_kind(kind), m_pCategory(pCategory) {}

    Kind m_kind;
    CMatCategory* m_pCategory = nullptr;
    std::vector<CMaterial*> m_materials;
    fw::ChildFrame* m_pWindow = nullptr; // the window a choice belongs to
    bool m_bFindResult = false;          // a find's rows (not the sharers of a record)
};
