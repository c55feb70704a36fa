/*
 * Derives the names of a library's work files from its index path and finds the first name that
 * something else occupies. For has to succeed before FirstTaken is asked, since FirstTaken checks
 * the names that For stored.
 */
#include "database/LibraryWorkFiles.h"

#include "database/DataFormat.h"
#include "database/FileFacts.h"
#include "database/FileSystem.h"
#include "database/MatDatabase.h"

bool CLibraryWorkFiles::For(const char* pszIndexFile, CLibraryWorkFiles& files)
{
    return For(CFileSystem::Current(), pszIndexFile, files);
}

bool CLibraryWorkFiles::For(CFileSystem& fileSystem, const char* pszIndexFile, CLibraryWorkFiles& files)
{
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (pszIndexFile == nullptr || *pszIndexFile == '\0' ||
        !CMatDatabase::MakeFileNames(pszIndexFile, szDataFile, szIndexFile))
        return false;
    // Resolved before any suffix is added, so the work files stand beside a link's target. An
    // index at a.idx gives a.idx$commit and a.idx$.saving.
    files.data = FileFacts::ResolvedTarget(fileSystem, szDataFile);
    files.index = FileFacts::ResolvedTarget(fileSystem, szIndexFile);
    files.saving = files.index + ".saving";
    files.tempData = files.data + "$";
    files.tempIndex = files.index + "$";
    files.commit = files.tempIndex + "commit";
    files.append = files.tempData + "append";
    files.journal = files.tempData + "journal";
    files.oldSaving = files.tempIndex + ".saving";
    // Checked on the finished names, since a resolved target can be longer than the path given;
    // files is already filled when this fails.
    for (const std::string* pName : {&files.saving, &files.tempData, &files.tempIndex, &files.commit,
                                     &files.append, &files.journal, &files.oldSaving})
        if (pName->size() >= DataFormat::PATH_SIZE)
            return false;
    return true;
}

std::string CLibraryWorkFiles::FirstTaken() const
{
    return FirstTaken(CFileSystem::Current());
}

std::string CLibraryWorkFiles::FirstTaken(CFileSystem& fileSystem) const
{
    for (const std::string* pName : {&saving, &tempData, &tempIndex, &commit, &append, &journal, &oldSaving})
        if (FileFacts::IsTakenByOther(fileSystem, *pName))
            return *pName;
    return {};
}
