#pragma once

#include "database/DataFormat.h"
#include "database/MatTime.h"

class CMatData;

// Threads: those of its library (see MatDatabase.h).

// What a shared record's last write left in its header beside the values:
// the time of the write and its check-in name. Kept apart from the record
// so that a write can put an earlier one back instead of taking a new one.
struct CRecordStamp
{
    CMatTime m_tmUpdated;
    char m_szCheckIn[DataFormat::NAME_SIZE] = {};

    static CRecordStamp Of(const CMatData& record);
    void ApplyTo(CMatData& record) const;

    bool operator==(const CRecordStamp& other) const;
};
