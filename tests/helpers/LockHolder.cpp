// A second process for tests of the writer lock: takes the lock of the
// library whose index file is named and prints "locked" (or "refused" and
// exits 1). Each line read from its input then becomes a category added to
// the library's root and saved ("saved" or "failed"); at the end of its
// input it lets go of the lock and exits.

#include "database/MatDatabase.h"
#include "database/WriterLock.h"

#include <iostream>
#include <string>

namespace
{
bool AddCategoryAndSave(const char* pszIndexFile, const std::string& name)
{
    CMatDatabase database(pszIndexFile);
    database.SetRecoveryAllowed(true);  // this process holds the lock
    return database.Open(pszIndexFile) && database.GetRoot() != nullptr &&
           database.AddCategory(database.GetRoot(), name.c_str()) != nullptr && database.Save();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: lock_holder INDEX_FILE\n";
        return 2;
    }
    CWriterLock lock;
    if (lock.Acquire(argv[1]) != CWriterLock::Result::Acquired)
    {
        std::cout << "refused" << std::endl;
        return 1;
    }
    std::cout << "locked" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        std::cout << (AddCategoryAndSave(argv[1], line) ? "saved" : "failed") << std::endl;
    return 0;
}
