#pragma once

#include <functional>

class QWidget;

namespace fw
{

class Document;
class MultiDocTemplate;
class View;

// What a new child frame needs to build its views: the document they show
// and the template's view class. The frame's widget tree owns each view.
struct CreateContext
{
    Document* document = nullptr;
    std::function<View*(QWidget* parent)> newView;
    MultiDocTemplate* docTemplate = nullptr;
};

} // namespace fw
