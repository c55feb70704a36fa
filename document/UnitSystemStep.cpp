/*
 * Switches the library's unit system for undo and redo, refusing when the current one is not the
 * one the step expects to leave.
 */
#include "document/UnitSystemStep.h"

#include "database/MatDatabase.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

CHistoryStep::Outcome CUnitSystemStep::Choose(CHistoryTarget& target, std::int32_t nFrom, std::int32_t nTo)
{
    CMatDatabase& database = target.Library();
    if (database.GetUnitSystem() != nFrom)
        return Outcome::Refused;
    database.SetUnitSystem(nTo);
    target.Tell(CLibraryHint(CLibraryHint::Kind::UnitSystemChanged));
    return Outcome::Done;
}
