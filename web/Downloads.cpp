/*
 * Turns a cached version, or the materials a find picks from it, into the bytes of one file to
 * save. MakeDownload chooses the writer by format name, builds a CExportSource in the right unit
 * system, narrows it with LimitToFind and collects what is written. Text formats go straight to
 * memory; workbooks and cards need real files, so they pass through a CScratchFolder and are read
 * back before it is removed. Failures the reader can mend are CHttpError, the others
 * std::runtime_error.
 */
#include "web/Downloads.h"

#include "database/Material.h"
#include "formats/CalculixUnits.h"
#include "formats/CommandError.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "formats/MaterialValues.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/HttpError.h"
#include "web/WebText.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace
{
constexpr char DEFAULT_CALCULIX_UNITS[] = "SI";

// A scratch folder of its own, removed with the object.
class CScratchFolder
{
public:
    // mkdtemp replaces the X's in the string itself with a unique ending and makes the folder, so
    // requests running at once do not share one. The parent must already exist.
    explicit CScratchFolder(const std::filesystem::path& parent)
    {
        std::string strTemplate = (parent / "download-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("no scratch folder can be made in " + parent.string());
        m_path = strTemplate;
    }
    ~CScratchFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Discards an archive that was not closed, dropping its changes and the source reference it owns.
// It runs only on the ways out by exception, as ZipOfFolder releases the pointer once zip_close
// succeeds.
struct CZipClose
{
    void operator()(zip_t* pArchive) const { zip_discard(pArchive); }
};

// An empty file gives an empty string: copying nothing sets the fail state of the output stream,
// not of the input, so the check below throws only when the input itself has failed, as when it
// cannot be opened.
std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    return bytes.str();
}

// An archive without files: its end record alone, which libzip does not
// write for an archive it would leave empty.
std::string EmptyZip()
{
    // The length is given because the signature ends in bytes that are not text. The 18 zeros
    // bring the record to 22 bytes: no entries, no directory and no comment.
    return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

// The files of a folder and its subfolders, each under its path inside the
// folder, in one zip archive made in memory.
std::string ZipOfFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files.push_back(item.path());
    // A directory iterator promises no order; sorting gives the same files the same order in each
    // archive.
    std::sort(files.begin(), files.end());
    if (files.empty())
        return EmptyZip();
    // libzip does not copy these bytes and reads them only in zip_close, so the strings must stay
    // alive and unmoved until then. That is why all are read before the first is added.
    std::vector<std::string> contents;
    contents.reserve(files.size());
    for (const auto& file : files)
        contents.push_back(ReadWholeFile(file));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* pBuffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (pBuffer == nullptr)
        throw std::runtime_error("a zip archive cannot be made");
    // Declared before the archive, so it is destroyed after it: on a failure the archive drops its
    // reference first and then this one drops ours.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer(pBuffer, zip_source_free);
    std::unique_ptr<zip_t, CZipClose> archive(zip_open_from_source(pBuffer, ZIP_TRUNCATE, &error));
    if (!archive)
        throw std::runtime_error("a zip archive cannot be made");
    // The archive owns one reference; the bytes are read from ours after it is closed.
    zip_source_keep(pBuffer);
    for (std::size_t n = 0; n < files.size(); ++n)
    {
        // The last argument, 0, leaves the bytes in our ownership, so libzip does not free them.
        zip_source_t* pFile = zip_source_buffer(archive.get(), contents[n].data(), contents[n].size(), 0);
        if (pFile == nullptr ||
            zip_file_add(archive.get(), files[n].lexically_relative(folder).generic_string().c_str(), pFile,
                         ZIP_FL_ENC_UTF_8) < 0)
        {
            // A source passes to the archive only when zip_file_add succeeds; after a failure it
            // is still ours to free. Freeing null is allowed, so both failures can share this
            // branch.
            zip_source_free(pFile);
            throw std::runtime_error("a card cannot be put in the zip archive");
        }
    }
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error("the zip archive cannot be completed");
    // A successful zip_close has already freed the archive, so the pointer is let go without
    // calling zip_discard on it. After a failed close the archive still exists and the deleter
    // must run.
    archive.release();
    if (zip_source_open(pBuffer) != 0)
        throw std::runtime_error("the zip archive cannot be read back");
    // The size is found by seeking to the end and asking for the position, then going back to read
    // from the start.
    zip_source_seek(pBuffer, 0, SEEK_END);
    const zip_int64_t nSize = zip_source_tell(pBuffer);
    zip_source_seek(pBuffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(nSize > 0 ? nSize : 0), '\0');
    const zip_int64_t nRead = zip_source_read(pBuffer, bytes.data(), bytes.size());
    zip_source_close(pBuffer);
    if (nSize <= 0 || nRead != nSize)
        throw std::runtime_error("the zip archive cannot be read back");
    return bytes;
}

// Without a find the source is left whole. The entries are matched by address, so the source must
// be built from the same version the query is run on.
void LimitToFind(CExportSource& source, const CCachedVersion& version, const CCatalogueQuery& query)
{
    if (!query.IsFind())
        return;
    std::unordered_set<const CMaterial*> entries;
    for (const CFoundMaterial& found : query.Materials(version))
        entries.insert(found.pEntry);
    source.LimitTo(std::move(entries));
}

// The stem shared by the formats: a find in version 3 ends in "-v3-found", the whole version in
// "-v3".
std::string BaseName(const CCachedVersion& version, const CCatalogueQuery& query)
{
    return DownloadName(version.Name()) + "-v" + std::to_string(version.Number()) + (query.IsFind() ? "-found" : "");
}
}  // namespace

CDownload MakeDownload(const CCachedVersion& version, const CCatalogueQuery& query, const std::string& strFormat,
                       const std::string& strUnits, const std::filesystem::path& scratchParent)
{
    using StreamWriter = void (*)(CExportSource&, std::ostream&);
    struct CStreamFormat
    {
        const char* pszName;
        StreamWriter write;
        const char* pszType;
        const char* pszExtension;
    };
    static constexpr CStreamFormat STREAM_FORMATS[] = {
        {"csv", WriteCsvExport, "text/csv; charset=utf-8", ".csv"},
        {"json", WriteJsonExport, "application/json", ".json"},
        {"matml", WriteMatmlExport, "application/xml", ".xml"},
    };
    // Checked before the format is looked up, so units given with an unknown format are answered
    // with 400, not 404.
    if (!strUnits.empty() && strFormat != "calculix")
        throw CHttpError(400, "units=... applies to calculix only; the other formats take system=N");
    const std::string strBase = BaseName(version, query);
    // These formats differ only in writer, type and extension, so another one that writes to a
    // stream needs just a row in the table.
    for (const CStreamFormat& format : STREAM_FORMATS)
        if (strFormat == format.pszName)
        {
            CExportSource source(version.Database(), query.SystemOf(version));
            LimitToFind(source, version, query);
            std::ostringstream out;
            format.write(source, out);
            return {format.pszType, strBase + format.pszExtension, out.str()};
        }
    if (strFormat == "calculix")
    {
        const CCalculixUnits* pUnits = FindCalculixUnits(strUnits.empty() ? DEFAULT_CALCULIX_UNITS : strUnits);
        if (pUnits == nullptr)
            throw CHttpError(400, "units=" + strUnits + ": give SI, N-mm-t or lbf-in-s");
        // The deck's units come from pUnits, so the source stays in the storage system and the
        // query's system plays no part.
        CExportSource source(version.Database(), STORAGE_SYSTEM);
        LimitToFind(source, version, query);
        std::ostringstream out;
        // The writer's notes get a stream of their own, so that they do not mix with the bytes of
        // the deck.
        std::ostringstream notes;
        WriteCalculixExport(source, *pUnits, out, notes);
        return {"text/plain; charset=utf-8", strBase + "-" + pUnits->pszName + ".inp", out.str()};
    }
    if (strFormat == "xlsx")
    {
        CExportSource source(version.Database(), query.SystemOf(version));
        LimitToFind(source, version, query);
        const CScratchFolder scratch(scratchParent);
        const std::filesystem::path file = scratch.Path() / "export.xlsx";
        WriteXlsxExport(source, file);
        // The file is read while the result is being built, before scratch goes out of scope and
        // removes it.
        return {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", strBase + ".xlsx",
                ReadWholeFile(file)};
    }
    if (strFormat == "fcmat")
    {
        CExportSource source(version.Database(), STORAGE_SYSTEM);
        LimitToFind(source, version, query);
        const CScratchFolder scratch(scratchParent);
        WriteFcmatExport(source, scratch.Path());
        // The scratch folder is the root of the archive, so paths inside the zip do not show where
        // it lay on the server.
        return {"application/zip", strBase + "-cards.zip", ZipOfFolder(scratch.Path())};
    }
    throw CHttpError(404, "no download of the format \"" + strFormat +
                              "\": give csv, json, xlsx, matml, fcmat or calculix");
}
