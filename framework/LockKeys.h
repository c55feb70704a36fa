#pragma once

namespace fw
{

enum class LockKey
{
    Caps,
    Num,
    Scroll,
};

// Whether a lock key is on, as the keyboard's lights show it. Where the
// window system cannot tell (no display), the keys pressed in this program
// are counted instead, starting from off.
bool IsLockKeyOn(LockKey key);

// Counts a press of a lock key; the application's input filter calls it.
void NoteLockKeyPress(int qtKey);

} // namespace fw
