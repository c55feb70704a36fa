#pragma once

class CVorlinDoc;
class QWidget;

namespace fw
{
class View;
}

// The right-hand view of a library window (the material list), made by the
// child frame beside the category tree. The frame's widget tree owns it.
//
// What the document and the tree view call on it (views/MatListView.h):
//   void FillList(CMatCategory* pCategory);   // the category's materials; nullptr empties
//   void FillSearchResult(CMatData* pData);    // the sharers of one data record with their paths
//   void DeleteAllItems();                     // no rows
fw::View* CreateMaterialListView(CVorlinDoc& document, QWidget* parent);
