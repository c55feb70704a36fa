/*
 * Copies the update time and check-in name out of a record and back into one, and compares two
 * such copies.
 */
#include "database/RecordStamp.h"

#include "database/ByteCodec.h"
#include "database/MatData.h"

#include <cstring>

CRecordStamp CRecordStamp::Of(const CMatData& record)
{
    CRecordStamp stamp;
    stamp.m_tmUpdated = record.m_tmUpdated;
    ByteCodec::CopyText(stamp.m_szCheckIn, record.m_szCheckIn);
    return stamp;
}

void CRecordStamp::ApplyTo(CMatData& record) const
{
    record.m_tmUpdated = m_tmUpdated;
    ByteCodec::CopyText(record.m_szCheckIn, m_szCheckIn);
}

bool CRecordStamp::operator==(const CRecordStamp& other) const
{
    // The names are compared up to their terminators, so leftover bytes behind them do not matter.
    return m_tmUpdated == other.m_tmUpdated && std::strcmp(m_szCheckIn, other.m_szCheckIn) == 0;
}
