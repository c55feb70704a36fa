#pragma once

#include <memory>
#include <string>

class CWriterLock;

// The writer lock of the library a document edits, from opening it to
// closing it. A library that another process holds is opened read-only
// instead: then no lock is held, and every command that would write the
// library is held back on the command route.
class CLibraryLock
{
public:
    CLibraryLock();
    ~CLibraryLock();
    CLibraryLock(const CLibraryLock&) = delete;
    CLibraryLock& operator=(const CLibraryLock&) = delete;

    // Takes the lock of the library with this index file for editing; a
    // lock left by another host only once the user agrees. False when the
    // library is to be opened read-only, GetReason then says why.
    bool Take(const std::string& indexFile);
    // True while this holds the lock of the library with this index file.
    bool Holds(const std::string& indexFile) const;
    bool IsReadOnly() const { return m_bReadOnly; }
    // True when no lock could be made at all (no such folder, no right to
    // write there), rather than another holding it.
    bool IsUnlockable() const { return m_bUnlockable; }
    // "<index file>\nis in use by <holder>", or why it cannot be locked.
    const std::string& GetReason() const { return m_strReason; }
    // Goes on with the other's lock and state; the lock held until now
    // goes (Save As moves the lock to the new name this way).
    void Adopt(CLibraryLock& other);

    // Lets go of the lock (the library is kept read-only from now on).
    void Release();

private:
    std::unique_ptr<CWriterLock> m_pLock;
    bool m_bReadOnly = false;
    bool m_bUnlockable = false;
    std::string m_strReason;
};
