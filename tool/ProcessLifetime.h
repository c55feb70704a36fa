#pragma once

#include <memory>
#include <vector>

// Hands an object to the end of the process: it stays reachable and is
// never destroyed, and the system takes back its memory at exit at once.
// For the large objects of a command that ends with the process (a library
// of 100,000 materials, an import file's rows), whose freeing piece by
// piece would cost more than some commands' whole work.
template <typename T>
T& KeepForProcessLifetime(std::unique_ptr<T> pObject)
{
    static auto* pKept = new std::vector<std::unique_ptr<T>>;  // reachable to the end, never freed
    pKept->push_back(std::move(pObject));
    return *pKept->back();
}
