#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace fw
{

// The program's help: one document of HTML shown beside its contents (the
// headings, as a tree) and its index (the terms its sections name, in
// alphabetical order, found by typing). A section is a heading holding an
// anchor, <h2><a name="id" title="term; term"></a>Heading</h2>; the
// anchor's title lists its index terms.
class HelpWindow final : public QWidget
{
public:
    struct Entry
    {
        int level;          // 1 or 2
        std::string anchor; // the section's name
        std::string text;   // the heading, or the index term
    };

    explicit HelpWindow(QWidget* parent = nullptr);

    // False when the file cannot be read.
    bool Load(const std::string& path);
    const std::string& Path() const { return m_strPath; }

    const std::vector<Entry>& Contents() const { return m_contents; }
    const std::vector<Entry>& Index() const { return m_index; }
    // Shows the section of that anchor; false when there is none.
    bool ShowSection(const std::string& anchor);
    // The anchor of the first index term that starts with the text typed.
    std::string FindIndexTerm(const std::string& typed) const;

    QTabWidget* Tabs() const { return m_pTabs; }
    QTextBrowser* Browser() const { return m_pBrowser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadSections(const QString& html);
    void FillContents();
    void FillIndex();
    void OnIndexTyped(const QString& typed);

    std::string m_strPath;
    std::vector<Entry> m_contents;
    std::vector<Entry> m_index;
    QTabWidget* m_pTabs;
    QTreeWidget* m_pContentsTree;
    QLineEdit* m_pIndexSearch;
    QListWidget* m_pIndexList;
    QTextBrowser* m_pBrowser;
};

} // namespace fw
