#include "database/ByteCodec.h"
#include "database/MatData.h"
#include "database/TypeNameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The index against the rule it stands for: Find gives the record of that
// name with the largest sequence number, whatever was inserted, erased,
// renamed (re-inserted under a new name with its old number) or rehashed.
TEST(TypeNameIndexTest, FindGivesTheNewestRecordOfANameThroughEveryChange)
{
    std::mt19937 random(47021);
    std::vector<std::unique_ptr<CMatData>> live;
    CTypeNameIndex index;
    std::uint64_t nNextSequence = 1;
    auto nameOf = [&random] { return "t" + std::to_string(random() % 40); };
    auto expectAgreement = [&](int nStep) {
        std::map<std::string, const CMatData*> newest;
        for (const auto& pRecord : live)
        {
            const CMatData*& pBest = newest[pRecord->m_szType];
            if (pBest == nullptr || pRecord->m_nSequence > pBest->m_nSequence)
                pBest = pRecord.get();
        }
        for (int n = 0; n < 45; ++n)
        {
            const std::string name = "t" + std::to_string(n);
            const auto it = newest.find(name);
            ASSERT_EQ(index.Find(name.c_str()), it == newest.end() ? nullptr : it->second)
                << name << " at step " << nStep;
        }
        ASSERT_EQ(index.GetCount(), live.size());
    };

    for (int nStep = 0; nStep < 4000; ++nStep)
    {
        const unsigned nKind = random() % 10;
        if (nKind < 5 || live.empty())
        {
            auto pRecord = std::make_unique<CMatData>(nameOf().c_str(), nullptr);
            pRecord->m_nSequence = nNextSequence++;
            index.Insert(pRecord.get());
            live.push_back(std::move(pRecord));
        }
        else if (nKind < 8)
        {
            const std::size_t i = random() % live.size();
            index.Erase(live[i].get());
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (nKind < 9)
        {
            // A rename: often older than the records already under the new name.
            CMatData* pRecord = live[random() % live.size()].get();
            index.Erase(pRecord);
            ByteCodec::CopyText(pRecord->m_szType, nameOf().c_str());
            index.Insert(pRecord);
        }
        else
        {
            index.Reserve(live.size() + random() % 200);
        }
        expectAgreement(nStep);
        if (HasFatalFailure())
            return;
    }
}
