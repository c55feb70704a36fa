#pragma once

#include "database/MaterialProperty.h"

#include <string>
#include <unordered_map>

class CMatData;
class CMatDatabase;

// Threads: those of its library (see MatDatabase.h).

// The stored values (SI) of shared records, by record.
using CRecordValues = std::unordered_map<const CMatData*, CPropertyValues>;

// The values of every shared record of an open library, each read once in
// the order of the data file. 0 when the data file cannot be read;
// strFailure then says why.
int ReadAllRecordValues(const CMatDatabase& database, CRecordValues& values, std::string& strFailure);
