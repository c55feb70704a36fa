/*
 * Stops an import whose distinct types outnumber the records a data file can address.
 */
#include "formats/ImportTypeLimit.h"

#include "database/DataFormat.h"
#include "formats/ImportSupport.h"

// Counts the record starts below the limit: with a limit of 10 and records of 4, offsets 0, 4 and
// 8 make 3.
const std::size_t CImportTypeLimit::MAX_TYPES =
    static_cast<std::size_t>((DataFormat::RECORD_OFFSET_LIMIT - 1) / DataFormat::DATA_RECORD_SIZE + 1);

void CImportTypeLimit::Count(std::span<const CImportMaterial> materials)
{
    if (materials.size() <= MAX_TYPES)
        return;
    // Later calls add just the last material, so Count must run after each one read.
    if (m_types.empty())
        for (const CImportMaterial& earlier : materials.first(materials.size() - 1))
            m_types.insert(earlier.strType);
    const CImportMaterial& material = materials.back();
    m_types.insert(material.strType);
    if (m_types.size() > MAX_TYPES)
        RefuseImport(material.strWhere, "the file names more than " + std::to_string(MAX_TYPES) +
                                            " types, the most records a library's data file can hold");
}
