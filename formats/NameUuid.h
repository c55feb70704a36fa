#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Threads: any; pure functions and constants.

// A name-based UUID (RFC 4122 version 5, SHA-1) of a name in the material
// namespace, lower-case hex with hyphens: the same name gives the same
// UUID on every run and every machine.
std::string NameUuid(std::string_view name);

// The same in any namespace.
std::string NameUuidIn(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name);
