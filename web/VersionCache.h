#pragma once

#include "web/CachedVersion.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class CConnectionPool;

// The published versions pulled so far, the most recently used kept up to
// a count. A version asked for by many requests at once is pulled once;
// the others wait for it. One that cannot be pulled is not kept, so that
// the next request tries again. A version dropped from the cache lives on
// until the last request that reads it ends.
class CVersionCache
{
public:
    // The cache's own folder, made by the caller for it alone.
    CVersionCache(CConnectionPool& pool, std::filesystem::path folder, std::size_t nKept);
    CVersionCache(const CVersionCache&) = delete;
    CVersionCache& operator=(const CVersionCache&) = delete;

    // Throws what the pull threw (CServerError, CHttpError).
    std::shared_ptr<const CCachedVersion> Get(const std::string& strName, int nVersion);

private:
    using Key = std::pair<std::string, int>;
    using Pending = std::shared_future<std::shared_ptr<const CCachedVersion>>;
    struct CSlot
    {
        Pending version;
        std::uint64_t nLastUse = 0;
    };

    std::shared_ptr<const CCachedVersion> Pull(const Key& key);
    void DropLeastRecent();

    CConnectionPool& m_pool;
    std::filesystem::path m_folder;
    std::size_t m_nKept;
    std::mutex m_mutex;
    std::map<Key, CSlot> m_slots;
    std::uint64_t m_nUses = 0;
    std::uint64_t m_nPulls = 0;
};
