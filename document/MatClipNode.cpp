/*
 * Ties a material copy's life to its node, where CMaterial is complete.
 */
#include "document/MatClipNode.h"

#include "database/Material.h"

CMatClipNode::CMatClipNode(std::unique_ptr<CMaterial> pMaterial) : m_pMaterial(std::move(pMaterial))
{
}

CMatClipNode::~CMatClipNode() = default;
