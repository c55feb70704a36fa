/*
 * Passes file operations on to the real file system, records those that succeed on followed files
 * of one folder, and works out what a crash could leave of that folder. The constructor numbers
 * the files found at the start, and later operations append events under such numbers. StatesAt
 * replays the first events into a CModel, which keeps synced contents and names apart from current
 * ones, and combines what may or may not have reached the disk. AllStates collects the distinct
 * results over every prefix of the events, and Materialize turns one into a real folder.
 */
#include "database/testing/CrashSimulator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

struct CCrashSimulator::CEvent
{
    enum class Kind { Create, Write, Resize, Sync, Rename, Unlink, FolderSync };
    Kind kind;
    std::string name;
    std::string to;
    // Index into CModel::inodes. An Unlink carries -1, and a FolderSync uses the field as a flag
    // instead: 0 for a flush that counts, 1 for a skipped one.
    int nInode = -1;
    // The offset of a Write, or the new length of a Resize.
    std::int64_t nPosition = 0;
    std::vector<unsigned char> bytes;
};

namespace
{
using CEvent = CCrashSimulator::CEvent;

// A file's contents apart from its name, so that a rename moves no bytes and a replaced file can
// still come back when the rename is lost.
struct CInode
{
    std::vector<unsigned char> durable;
    std::vector<unsigned char> current;
    // They point into m_events, so nothing may be recorded while a model is in use.
    std::vector<const CEvent*> unsynced;  // writes and resizes since the last sync
};

// Applies the first nLength bytes of a write, fewer than it has when the write is torn. A resize
// ignores nLength.
void ApplyBytes(std::vector<unsigned char>& bytes, const CEvent& event, std::size_t nLength)
{
    if (event.kind == CEvent::Kind::Resize)
    {
        bytes.resize(static_cast<std::size_t>(event.nPosition));
        return;
    }
    const auto nEnd = static_cast<std::size_t>(event.nPosition) + nLength;
    // A write past the end fills the gap with zeros.
    if (bytes.size() < nEnd)
        bytes.resize(nEnd);
    std::copy(event.bytes.begin(), event.bytes.begin() + static_cast<std::ptrdiff_t>(nLength),
              bytes.begin() + event.nPosition);
}

// What a file may hold when its unsynced writes stopped partway: each
// prefix of them, the last one cut at each page boundary inside it.
std::vector<std::vector<unsigned char>> TornContents(const CInode& inode, std::size_t nPageSize)
{
    std::vector<std::vector<unsigned char>> contents;
    std::vector<unsigned char> bytes = inode.durable;
    for (const CEvent* pEvent : inode.unsynced)
    {
        // Pushed before the event is applied, so the first entry is the synced content, and the
        // content with every write done is not in the list; StatesAt adds that one itself.
        contents.push_back(bytes);
        if (pEvent->kind == CEvent::Kind::Write)
        {
            const auto nStart = static_cast<std::size_t>(pEvent->nPosition);
            // Cuts fall on page boundaries of the file, not of the write. With pages of 4096, a
            // write of 5000 bytes at 100 is cut once, at 4096, keeping its first 3996 bytes; the
            // next boundary, 8192, lies past its end at 5100.
            for (std::size_t nCut = (nStart / nPageSize + 1) * nPageSize; nCut < nStart + pEvent->bytes.size();
                 nCut += nPageSize)
            {
                std::vector<unsigned char> torn = bytes;
                ApplyBytes(torn, *pEvent, nCut - nStart);
                contents.push_back(std::move(torn));
            }
        }
        ApplyBytes(bytes, *pEvent, pEvent->bytes.size());
    }
    return contents;
}

// What the disk holds after some operations: files, durable names and the
// name changes not yet made durable by a folder flush.
struct CModel
{
    std::vector<CInode> inodes;
    std::map<std::string, int> durableNames;
    std::map<std::string, int> currentNames;
    std::vector<const CEvent*> pendingNames;

    void Apply(const CEvent& event)
    {
        switch (event.kind)
        {
        case CEvent::Kind::Create:
            // A new file starts with both contents empty, so until its first sync a crash may
            // leave it with no bytes even where its name survives.
            if (static_cast<int>(inodes.size()) <= event.nInode)
                inodes.resize(event.nInode + 1);
            ApplyName(currentNames, event);
            pendingNames.push_back(&event);
            break;
        case CEvent::Kind::Rename:
        case CEvent::Kind::Unlink:
            ApplyName(currentNames, event);
            pendingNames.push_back(&event);
            break;
        case CEvent::Kind::Write:
        case CEvent::Kind::Resize:
            ApplyBytes(inodes[event.nInode].current, event, event.bytes.size());
            inodes[event.nInode].unsynced.push_back(&event);
            break;
        case CEvent::Kind::Sync:
            // This settles the bytes but not the name: a synced file whose creation is still
            // pending may be missing after the crash.
            inodes[event.nInode].durable = inodes[event.nInode].current;
            inodes[event.nInode].unsynced.clear();
            break;
        case CEvent::Kind::FolderSync:
            if (event.nInode == 0)  // a skipped flush keeps nothing
            {
                // The reverse of a file sync: the names are settled, while the files behind them
                // may still lose unsynced bytes.
                durableNames = currentNames;
                pendingNames.clear();
            }
            break;
        }
    }

    // Takes the map as an argument because it serves both the current names and the trial maps
    // StatesAt builds from a subset of changes.
    static void ApplyName(std::map<std::string, int>& names, const CEvent& event)
    {
        switch (event.kind)
        {
        case CEvent::Kind::Create: names[event.name] = event.nInode; break;
        case CEvent::Kind::Rename:
            // The old name may be absent when the change that made it was dropped. Erasing it then
            // does nothing, and the file still appears under its new name.
            names.erase(event.name);
            names[event.to] = event.nInode;
            break;
        case CEvent::Kind::Unlink: names.erase(event.name); break;
        default: break;
        }
    }
};

// The subsets of the pending name changes a crash may keep, as bit masks;
// all of them while there are few, else the prefixes and each one alone.
std::vector<std::uint64_t> NameSubsets(std::size_t nPending)
{
    std::vector<std::uint64_t> masks;
    if (nPending <= 10)
    {
        for (std::uint64_t m = 0; m < (std::uint64_t{1} << nPending); ++m)
            masks.push_back(m);
        return masks;
    }
    // Past 63 changes the later ones are always kept.
    const std::size_t nCounted = std::min<std::size_t>(nPending, 63);
    for (std::size_t n = 0; n <= nCounted; ++n)
        masks.push_back((std::uint64_t{1} << n) - 1);
    for (std::size_t n = 0; n < nCounted; ++n)
        masks.push_back(std::uint64_t{1} << n);
    return masks;
}
}  // namespace

// The folder is resolved once here, so that NameOf can compare it with other resolved paths.
// m_initial is read from m_folder, which must therefore be declared before it.
CCrashSimulator::CCrashSimulator(const std::filesystem::path& folder)
    : m_folder(std::filesystem::weakly_canonical(folder)), m_initial(ReadFolder(m_folder))
{
    // StatesAt walks the same map in the same order to fill its inode list, and the numbers in the
    // events are right only while both agree.
    for (const auto& [name, bytes] : m_initial)
        m_currentInodes[name] = m_nNextInode++;
}

// Defined here because destroying m_events needs the complete CEvent.
CCrashSimulator::~CCrashSimulator() = default;

CFolderState CCrashSimulator::ReadFolder(const std::filesystem::path& folder)
{
    CFolderState state;
    for (const auto& item : std::filesystem::directory_iterator(folder))
    {
        // Subfolders and other non-files are left out of the state.
        if (!item.is_regular_file())
            continue;
        std::ifstream in(item.path(), std::ios::binary);
        state[item.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
    }
    return state;
}

void CCrashSimulator::Materialize(const CFolderState& state, const std::filesystem::path& folder)
{
    // Whatever the folder held before is deleted, so that the result has exactly the files of the
    // state.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : state)
    {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

// Gives the plain file name for a path directly in the folder, and an empty string for any other.
// Only the parent is resolved, so it also works for a file that has just been renamed or removed.
std::string CCrashSimulator::NameOf(const char* pszPath) const
{
    const std::filesystem::path path(pszPath);
    std::error_code error;
    const auto parent = std::filesystem::weakly_canonical(
        path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), error);
    return !error && parent == m_folder ? path.filename().string() : std::string();
}

// A point is a number of events already done, so StatesAt takes 0 up to and including this count.
int CCrashSimulator::GetPointCount() const
{
    return static_cast<int>(m_events.size());
}

void CCrashSimulator::Record(CEvent event)
{
    m_events.push_back(std::move(event));
}

std::vector<std::string> CCrashSimulator::GetEventLog() const
{
    std::vector<std::string> lines;
    for (const CEvent& event : m_events)
    {
        switch (event.kind)
        {
        case CEvent::Kind::Create: lines.push_back("create " + event.name); break;
        case CEvent::Kind::Write: lines.push_back("write " + event.name); break;
        case CEvent::Kind::Resize: lines.push_back("resize " + event.name); break;
        case CEvent::Kind::Sync: lines.push_back("sync " + event.name); break;
        case CEvent::Kind::Rename: lines.push_back("rename " + event.name + " " + event.to); break;
        case CEvent::Kind::Unlink: lines.push_back("remove " + event.name); break;
        case CEvent::Kind::FolderSync:
            lines.push_back(event.nInode == 0 ? "syncfolder" : "syncfolder (skipped)");
            break;
        }
    }
    return lines;
}

// Lists the states a crash after the first nPoints events may leave: for each subset of pending
// names, each choice of files keeping unsynced bytes, then the torn files. The list may hold
// duplicates.
std::vector<CFolderState> CCrashSimulator::StatesAt(int nPoints) const
{
    CModel model;
    for (const auto& [name, bytes] : m_initial)
    {
        const int nInode = static_cast<int>(model.inodes.size());
        model.inodes.push_back({bytes, bytes, {}});
        model.durableNames[name] = nInode;
        model.currentNames[name] = nInode;
    }
    for (int i = 0; i < nPoints; ++i)
        model.Apply(m_events[i]);

    std::vector<CFolderState> states;
    for (const std::uint64_t nMask : NameSubsets(model.pendingNames.size()))
    {
        std::map<std::string, int> names = model.durableNames;
        // The kept changes are applied in recorded order, since a later one may replace the result
        // of an earlier one.
        for (std::size_t i = 0; i < model.pendingNames.size(); ++i)
            if (i >= 63 || (nMask & (std::uint64_t{1} << i)))
                CModel::ApplyName(names, *model.pendingNames[i]);
        // Files whose last bytes are not yet synced: each keeps them or not.
        std::vector<int> dirty;
        // Two names can lead to one file here: with "a" durable, and "a" to "b" and "b" to "c"
        // pending, keeping only the second change leaves both "a" and "c". The search lists the
        // file once, so that it has one bit in v.
        for (const auto& [name, nInode] : names)
            if (model.inodes[nInode].durable != model.inodes[nInode].current &&
                std::find(dirty.begin(), dirty.end(), nInode) == dirty.end())
                dirty.push_back(nInode);
        // Up to six files give each combination, at most 64 variants. From seven on there are two:
        // none keeps its unsynced bytes, or all do.
        const std::uint64_t nVariants = dirty.size() <= 6 ? std::uint64_t{1} << dirty.size() : 2;
        for (std::uint64_t v = 0; v < nVariants; ++v)
        {
            const bool bAllKept = dirty.size() > 6 && v == 1;
            CFolderState state;
            for (const auto& [name, nInode] : names)
            {
                const auto found = std::find(dirty.begin(), dirty.end(), nInode);
                const bool bKept = found != dirty.end() &&
                                   (bAllKept || (dirty.size() <= 6 && (v >> (found - dirty.begin())) & 1));
                // For a file that is not dirty both contents are equal, so the durable one serves.
                state[name] = bKept ? model.inodes[nInode].current : model.inodes[nInode].durable;
            }
            states.push_back(std::move(state));
        }
        if (m_nTearPageSize == 0)
            continue;
        // One file torn, the others as they were at their last sync.
        for (const int nTorn : dirty)
            for (std::vector<unsigned char>& contents : TornContents(model.inodes[nTorn], m_nTearPageSize))
            {
                CFolderState state;
                for (const auto& [name, nInode] : names)
                    state[name] = nInode == nTorn ? contents : model.inodes[nInode].durable;
                states.push_back(std::move(state));
            }
    }
    return states;
}

std::vector<CFolderState> CCrashSimulator::AllStates(std::size_t& nTried) const
{
    nTried = 0;
    std::set<CFolderState> distinct;
    for (int nPoint = 0; nPoint <= GetPointCount(); ++nPoint)
    {
        std::vector<CFolderState> states = StatesAt(nPoint);
        // Counted before duplicates are removed, so nTried can exceed the number of states
        // returned.
        nTried += states.size();
        distinct.insert(std::make_move_iterator(states.begin()), std::make_move_iterator(states.end()));
    }
    return {distinct.begin(), distinct.end()};
}

CFileSystem::Handle CCrashSimulator::Open(const char* pszPath, Access access)
{
    const Handle hFile = m_real.Open(pszPath, access);
    const std::string name = NameOf(pszPath);
    if (hFile == NO_HANDLE || name.empty())
        return hFile;
    auto found = m_currentInodes.find(name);
    // Nothing is recorded through this handle, as it never enters the handle maps.
    if (found == m_currentInodes.end() && access != Access::Write)
        return hFile;  // made outside the seam: not followed
    if (found == m_currentInodes.end())
    {
        // A new file (only a write creates one).
        found = m_currentInodes.emplace(name, m_nNextInode++).first;
        Record({CEvent::Kind::Create, name, {}, found->second, 0, {}});
    }
    else if (access == Access::Write)
        Record({CEvent::Kind::Resize, name, {}, found->second, 0, {}});
    // The handle is tied to the inode, so writes after a rename still reach the right file; the
    // name stays the one used at opening and serves the event log.
    m_handleNames[hFile] = name;
    m_handleInodes[hFile] = found->second;
    return hFile;
}

std::int64_t CCrashSimulator::ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                                     std::int64_t nPosition)
{
    return m_real.ReadAt(hFile, pBuffer, nBytes, nPosition);
}

std::int64_t CCrashSimulator::WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                      std::int64_t nPosition)
{
    const std::int64_t nWritten = m_real.WriteAt(hFile, pBuffer, nBytes, nPosition);
    const auto found = m_handleInodes.find(hFile);
    // A short write is recorded with the bytes that were really written, and a failed one not at
    // all.
    if (nWritten > 0 && found != m_handleInodes.end())
    {
        const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
        Record({CEvent::Kind::Write, m_handleNames[hFile], {}, found->second, nPosition,
                std::vector<unsigned char>(pBytes, pBytes + nWritten)});
    }
    return nWritten;
}

bool CCrashSimulator::Seek(Handle hFile, std::int64_t nPosition)
{
    return m_real.Seek(hFile, nPosition);
}

std::int64_t CCrashSimulator::Size(Handle hFile)
{
    return m_real.Size(hFile);
}

bool CCrashSimulator::Truncate(Handle hFile, std::int64_t nSize)
{
    const bool bDone = m_real.Truncate(hFile, nSize);
    const auto found = m_handleInodes.find(hFile);
    if (bDone && found != m_handleInodes.end())
        Record({CEvent::Kind::Resize, m_handleNames[hFile], {}, found->second, nSize, {}});
    return bDone;
}

bool CCrashSimulator::Sync(Handle hFile)
{
    const bool bDone = m_real.Sync(hFile);
    const auto found = m_handleInodes.find(hFile);
    if (bDone && found != m_handleInodes.end())
        Record({CEvent::Kind::Sync, m_handleNames[hFile], {}, found->second, 0, {}});
    return bDone;
}

bool CCrashSimulator::Close(Handle hFile)
{
    // Forgotten even if closing fails. If the same handle value came back for a file that is not
    // followed, an old entry would credit its writes to the wrong file.
    m_handleNames.erase(hFile);
    m_handleInodes.erase(hFile);
    return m_real.Close(hFile);
}

bool CCrashSimulator::CopyAttributes(Handle hFile, const char* pszModelPath)
{
    return m_real.CopyAttributes(hFile, pszModelPath);
}

bool CCrashSimulator::Rename(const char* pszFrom, const char* pszTo)
{
    if (!m_real.Rename(pszFrom, pszTo))
        return false;
    const std::string from = NameOf(pszFrom);
    const std::string to = NameOf(pszTo);
    const auto found = m_currentInodes.find(from);
    if (from.empty() || to.empty() || found == m_currentInodes.end())
        return true;
    const int nInode = found->second;
    m_currentInodes.erase(found);
    // A file already at the target loses its name here without an Unlink event, so a crash shows
    // either the old file or the new one under that name, never neither.
    m_currentInodes[to] = nInode;
    Record({CEvent::Kind::Rename, from, to, nInode, 0, {}});
    return true;
}

bool CCrashSimulator::Remove(const char* pszPath)
{
    if (!m_real.Remove(pszPath))
        return false;
    const std::string name = NameOf(pszPath);
    // A file that was not followed has no entry to erase, and its removal is not recorded.
    if (!name.empty() && m_currentInodes.erase(name) > 0)
        Record({CEvent::Kind::Unlink, name, {}, -1, 0, {}});
    return true;
}

bool CCrashSimulator::SyncFolder(const char* pszFolder)
{
    if (!m_real.SyncFolder(pszFolder))
        return false;
    std::error_code error;
    if (std::filesystem::weakly_canonical(pszFolder, error) != m_folder)
        return true;
    // Counts successful flushes of this folder from one. With m_nSkipFolderSync at 2, the second
    // is recorded as skipped: the caller still sees success, but the model leaves the name changes
    // pending.
    const bool bSkipped = ++m_nFolderSyncs == m_nSkipFolderSync;
    Record({CEvent::Kind::FolderSync, {}, {}, bSkipped ? 1 : 0, 0, {}});
    return true;
}
