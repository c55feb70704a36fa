#pragma once

// The library of examples/sample-materials.csv open in the program, every
// material listed as a find without conditions lists them.

#include "LibraryFixture.h"

#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "selection/MaterialFilter.h"
#include "views/MatListView.h"

#include <string>
#include <vector>

class ExamplesLibraryTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_pDocument = Open(WriteExamplesLibrary(Folder() + "/sample"));
        ASSERT_NE(m_pDocument, nullptr);
        List().FillFindResult(MaterialsInTreeOrder(m_pDocument->GetDatabase()->GetRoot()));
    }

    CMatListView& List() const { return LibraryTest::List(*m_pDocument); }
    const CMaterial* Material(const char* pszType) const
    {
        return m_pDocument->GetDatabase()->FindData(pszType)->GetFirst();
    }
    // The type names of the list's selected rows, in its order.
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> names;
        for (const CMaterial* material : List().GetSelectedMaterials())
            names.emplace_back(material->GetType());
        return names;
    }

    CVorlinDoc* m_pDocument = nullptr;
};
