#pragma once

class CLibraryHint;
class CMatCategory;
class CMatDatabase;

// What the steps of a library's history change and whom they tell: the
// document's library and its views. The document is the one target.
class CHistoryTarget
{
public:
    virtual CMatDatabase& Library() = 0;
    // Every view of the library hears what changed.
    virtual void Tell(const CLibraryHint& hint) = 0;
    // The active window moves to the category, where the change shows.
    virtual void Show(CMatCategory* pCategory) = 0;

protected:
    ~CHistoryTarget() = default;
};
