#pragma once

#include <optional>
#include <source_location>
#include <string>

namespace fw
{
class PrintJob;
}

namespace fw::testing
{

// What the user does with one expected print or print preview: checks which
// of the two it is, then has the pages printed into a PDF file (what a
// preview shows is what it would print) or cancels.
class PrintScript
{
public:
    PrintScript(bool preview, std::source_location where) : m_bPreview(preview), m_where(where) {}

    PrintScript& ToPdf(std::string path)
    {
        m_path = std::move(path);
        return *this;
    }
    PrintScript& Cancel()
    {
        m_path.reset();
        return *this;
    }

    int Play(PrintJob& job) const;

private:
    bool m_bPreview;
    std::source_location m_where;
    std::optional<std::string> m_path;
};

} // namespace fw::testing
