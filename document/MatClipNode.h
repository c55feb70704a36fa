#pragma once

#include <memory>

class CMaterial;

// One material copy in the edit buffer, linked to its neighbours. The
// buffer's list owns the node, and the node owns its copy.
class CMatClipNode
{
public:
    explicit CMatClipNode(std::unique_ptr<CMaterial> pMaterial);
    ~CMatClipNode();
    CMatClipNode(const CMatClipNode&) = delete;
    CMatClipNode& operator=(const CMatClipNode&) = delete;

    CMaterial* GetMaterial() const { return m_pMaterial.get(); }

    std::unique_ptr<CMaterial> m_pMaterial;
    CMatClipNode* m_pPrev = nullptr;
    CMatClipNode* m_pNext = nullptr;
};
