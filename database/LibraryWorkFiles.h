#pragma once

#include <string>

class CFileSystem;

// The files a write of a library leaves beside it while it runs, each named
// after the file it stands for (a link's target) plus a "$" or ".saving",
// names that no library's own file can have:
//   <index>.saving      a new index while it is written, renamed over <index>
//   <data>$, <index>$   a rewrite's new pair, renamed over the pair
//   <index>$commit      the rewrite's commit record (RecoveryRecord)
//   <data>$append       the data file's length before records were appended
//   <data>$journal      a record's bytes while it is rewritten in place (RecordJournal)
// Only plain files (regular, not links) at these names are leftovers; a
// link or anything else there belongs to someone else. A plain value: any
// thread; the questions go to the file system given (the default one where
// none is).
struct CLibraryWorkFiles
{
    std::string data;   // the data file, a link resolved
    std::string index;  // the index file, a link resolved
    std::string saving;
    std::string tempData;
    std::string tempIndex;
    std::string commit;
    std::string append;
    std::string journal;
    std::string oldSaving;  // "<index>$.saving", left by earlier versions

    // The work files of the library whose index file is named; false when
    // a name would be too long for the formats' path fields.
    static bool For(CFileSystem& fileSystem, const char* pszIndexFile, CLibraryWorkFiles& files);
    static bool For(const char* pszIndexFile, CLibraryWorkFiles& files);

    // The first work-file name that something other than a plain file
    // holds; empty when there is none.
    std::string FirstTaken(CFileSystem& fileSystem) const;
    std::string FirstTaken() const;
};
