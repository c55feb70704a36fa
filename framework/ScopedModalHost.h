#pragma once

#include "framework/ModalHost.h"

namespace fw
{

// Installs a modal host for the life of a scope and puts the previous one back.
class ScopedModalHost
{
public:
    explicit ScopedModalHost(ModalHost* host) : m_pPrevious(ModalHost::Install(host)) {}
    ~ScopedModalHost() { ModalHost::Install(m_pPrevious); }
    ScopedModalHost(const ScopedModalHost&) = delete;
    ScopedModalHost& operator=(const ScopedModalHost&) = delete;

private:
    ModalHost* m_pPrevious;
};

} // namespace fw
