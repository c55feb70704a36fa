/*
 * Shares one pull among all callers that ask for the same key: the first puts a future in the map
 * and pulls, later ones wait on that future. The mutex guards the map and both counters but is
 * released before a pull or a wait, so neither keeps other callers from the map. Pull locks the
 * mutex itself, so Get must not hold it when calling.
 */
#include "web/VersionCache.h"

#include "web/ConnectionPool.h"

CVersionCache::CVersionCache(CConnectionPool& pool, std::filesystem::path folder, std::size_t nKept)
    : m_pool(pool), m_folder(std::move(folder)), m_nKept(nKept == 0 ? 1 : nKept)
{
}

std::shared_ptr<const CCachedVersion> CVersionCache::Get(const std::string& strName, int nVersion)
{
    const Key key(strName, nVersion);
    std::unique_lock lock(m_mutex);
    const auto found = m_slots.find(key);
    if (found != m_slots.end())
    {
        found->second.nLastUse = ++m_nUses;
        Pending version = found->second.version;
        lock.unlock();
        // A failed pull is dropped by the request that made it.
        return version.get();
    }
    std::promise<std::shared_ptr<const CCachedVersion>> promise;
    Pending version = promise.get_future().share();
    // The new slot has the highest use number and at least one slot is kept, so the drop below
    // removes others, never this one.
    m_slots[key] = {version, ++m_nUses};
    DropLeastRecent();
    lock.unlock();
    try
    {
        promise.set_value(Pull(key));
    }
    catch (...)
    {
        promise.set_exception(std::current_exception());
        // The slot is this pull's unless it was dropped and made again,
        // by a pull that cannot have finished yet.
        lock.lock();
        const auto slot = m_slots.find(key);
        if (slot != m_slots.end() && slot->second.version.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            m_slots.erase(slot);
    }
    return version.get();
}

std::shared_ptr<const CCachedVersion> CVersionCache::Pull(const Key& key)
{
    std::uint64_t nPull = 0;
    {
        std::lock_guard lock(m_mutex);
        nPull = ++m_nPulls;
    }
    // Numbered because a key dropped while its pull still runs can be pulled again, and the two
    // must not share a folder.
    const std::filesystem::path folder = m_folder / ("pull-" + std::to_string(nPull));
    return m_pool.Use([&](CServerConnection& connection) {
        return std::make_shared<const CCachedVersion>(connection, key.first, key.second, folder);
    });
}

void CVersionCache::DropLeastRecent()
{
    while (m_slots.size() > m_nKept)
    {
        auto oldest = m_slots.begin();
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (it->second.nLastUse < oldest->second.nLastUse)
                oldest = it;
        m_slots.erase(oldest);
    }
}
