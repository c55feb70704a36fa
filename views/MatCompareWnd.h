#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMatData;
class CMaterial;
class CMaterialComparison;
class QEvent;
class QKeyEvent;
class QLabel;
class QTableWidget;

// Materials side by side (Edit > "Compare..."): a column a material, a row
// its path and a row a property, the values in the library's unit system,
// each with its difference to the first material's in per cent. It reads
// the values again whenever its owner says they changed. A normal window of
// its own; Escape and Ctrl+W close it.
class CMatCompareWnd final : public QWidget
{
    Q_OBJECT  // found among the program's windows by its class

public:
    explicit CMatCompareWnd(QWidget* parent = nullptr);
    ~CMatCompareWnd() override;

    // The materials, their values read from the data file (each record
    // once) and shown in unit system nSystem.
    void SetMaterials(std::vector<const CMaterial*> materials, std::string strDataFile, int nSystem);
    // The same materials again, their names, paths and values read anew.
    void Refresh(int nSystem);
    // Materials about to go leave the comparison; false when none is left.
    bool DropIf(const std::function<bool(const CMaterial*)>& going);
    // Whether a material of the record is compared.
    bool Shows(const CMatData* pRecord) const;

    const std::vector<const CMaterial*>& Materials() const { return m_materials; }
    QTableWidget* Table() const { return m_pTable; }
    // A cell's text as shown: row 0 the path, then a row a property.
    QString CellText(int row, int column) const;
    QString RowTitle(int row) const;
    // Why the values could not be read, or "".
    QString FailureText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void FitToTable();

    std::vector<const CMaterial*> m_materials;
    std::string m_strDataFile;
    int m_nSystem = 0;
    std::unique_ptr<CMaterialComparison> m_pComparison;
    QTableWidget* m_pTable = nullptr;  // children of the window
    QLabel* m_pFailure = nullptr;
};
