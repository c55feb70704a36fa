#pragma once

// The frame every page of the catalogue shares, and the pieces several
// pages use. Every text from a library passes through HtmlText.

#include <string>
#include <vector>

// A step of the trail at the top of a page: its URL and text.
struct CCrumb
{
    std::string strUrl;
    std::string strText;
};

namespace PageLayout
{
// The document's head and the header with the trail, up to <main>.
std::string Start(const std::string& strTitle, const std::vector<CCrumb>& trail);
std::string End();

std::string Link(const std::string& strUrl, const std::string& strText);

// The unit system selector of a GET form; the form is sent when it changes.
std::string SystemSelect(int nSystem);
// "SI units in meter" for 0, ...
std::string SystemName(int nSystem);

std::string ErrorPage(int nStatus, const std::string& strMessage);
}  // namespace PageLayout
