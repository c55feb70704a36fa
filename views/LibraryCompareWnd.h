#pragma once

#include "selection/LibrarySnapshot.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CLibraryDiff;
class CMatDatabase;
class CMaterial;
class QEvent;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// What changed from another library (the old side) to the open one (the
// new side), as vorlin-tool diff lists it: categories added and removed,
// materials added, removed and moved, then the changed records with each
// changed description and value, the values in the open library's unit
// system. A double click (or Enter) on an added, moved or changed material
// hands the open library's material to m_onOpenMaterial. A normal window of
// its own; Escape and Ctrl+W close it.
class CLibraryCompareWnd final : public QWidget
{
    Q_OBJECT  // found among the program's windows by its class

public:
    explicit CLibraryCompareWnd(QWidget* parent = nullptr);
    ~CLibraryCompareWnd() override;

    // The side compared with; strName names it in the caption.
    void SetOldLibrary(CLibrarySnapshot oldLibrary, std::string strName);
    // Reads the open library again and lists what changed since the old
    // side. False when its data file cannot be read; strFailure says why.
    bool Compare(const CMatDatabase& library, const std::string& strName, std::string& strFailure);
    // The open library is changing: the lines no longer lead to its
    // materials until the next Compare.
    void Forget();

    // The lines as shown, each detail indented by two blanks.
    std::vector<std::string> Lines() const;
    QTreeWidget* List() const { return m_pList; }
    // The open library's material a line leads to, or nullptr.
    const CMaterial* MaterialOf(const QTreeWidgetItem* item) const;

    std::function<void(const CMaterial*)> m_onOpenMaterial;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill(const CLibraryDiff& diff, int nSystem);
    QTreeWidgetItem* AddLine(const QString& text, std::int32_t nNewEntry = -1);

    CLibrarySnapshot m_old;
    CLibrarySnapshot m_new;
    std::string m_strOldName;
    bool m_bCurrent = false;  // m_new's materials are the open library's
    QTreeWidget* m_pList = nullptr;  // children of the window
    QLabel* m_pSame = nullptr;
};
