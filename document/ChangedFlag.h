#pragma once

#include <cstdint>
#include <functional>

// A document's changed flag: a 32-bit 1 or 0 that tells its owner whenever
// it takes a new value, so that the window titles can show it.
class CChangedFlag
{
public:
    explicit CChangedFlag(std::function<void()> onChange) : m_onChange(std::move(onChange)) {}
    CChangedFlag(const CChangedFlag&) = delete;

    CChangedFlag& operator=(std::int32_t value)
    {
        const std::int32_t old = m_nValue;
        m_nValue = value;
        if ((old != 0) != (value != 0) && m_onChange)
            m_onChange();
        return *this;
    }
    operator std::int32_t() const { return m_nValue; }

private:
    std::int32_t m_nValue = 0;
    std::function<void()> m_onChange;
};
