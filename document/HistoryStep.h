#pragma once

#include <cstddef>

class CBinaryFile;
class CHistoryTarget;

// One change to a library that its history can take back and make again.
// A step finds what it changed by place and name, never by pointer: reading
// the library again (Database Update, Save As) makes new objects. Undo runs
// on the library as the step left it, Redo on the library as it was before.
class CHistoryStep
{
public:
    enum class Outcome
    {
        Done,
        Refused,   // the library is not as the step expects: nothing changed
        Unwritten, // the data file could not be written: nothing changed
        Failed,    // a write failed part way: the library holds part of the change
    };

    virtual ~CHistoryStep() = default;

    // The change's name, as the Edit menu shows it after "Undo" and "Redo".
    virtual const char* Name() const = 0;
    virtual Outcome Undo(CHistoryTarget& target) = 0;
    virtual Outcome Redo(CHistoryTarget& target) = 0;
    // The memory the step holds.
    virtual std::size_t MemoryBytes() const = 0;
    // Before the data file is rewritten (a compaction, Save As): the
    // records the step names by their offset in it are read into memory,
    // and the bytes that takes. False when one could not be read.
    virtual std::size_t BytesToKeepRecords() const { return 0; }
    virtual bool KeepRecordsFrom(CBinaryFile& /*dataFile*/) { return true; }
};
