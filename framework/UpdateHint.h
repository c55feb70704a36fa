#pragma once

namespace fw
{

// What a document tells its views when it changed: each kind of document
// derives the hints its views understand.
class UpdateHint
{
public:
    virtual ~UpdateHint() = default;
};

} // namespace fw
