#pragma once

#include "framework/View.h"

class CMatCategory;
class CMatData;

// Placeholder of the material list view until the real one lands: the
// calls the document and the tree view make, doing nothing.
class CMatListView : public fw::View
{
public:
    explicit CMatListView(QWidget* parent = nullptr) : fw::View(parent) {}

    void FillList(CMatCategory*) {}
    void FillSearchResult(CMatData*) {}
    void DeleteAllItems() {}
};
