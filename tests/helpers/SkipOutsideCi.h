#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// Whether the tests run in CI (CI=true), where every test must run.
inline bool RunningInCi()
{
    const char* pszCi = std::getenv("CI");
    return pszCi != nullptr && std::string_view(pszCi) == "true";
}

// Skips the test when something it needs is missing (a server, a program),
// except in CI, where the test fails instead: a skip there would pass
// unseen. A macro, as GTEST_SKIP and FAIL return from the test's function.
#define SKIP_OUTSIDE_CI(message) \
    do                           \
    {                            \
        if (RunningInCi())       \
            FAIL() << message;   \
        GTEST_SKIP() << message; \
    } while (false)
