#pragma once

// Templates and strings of the framework's own tests.

#include "framework/StandardIds.h"

inline constexpr int IDD_TEST_FORM = 900;    // edit boxes, a static, a float, OK and Cancel
inline constexpr int IDD_TEST_CHOICE = 901;  // a group of radio buttons, OK, Cancel, Help
inline constexpr int IDD_TEST_NO_FIRST = 902; // "No" (2) is the default and first button
inline constexpr int IDD_TEST_PAGE_ONE = 903; // page: a float and a text
inline constexpr int IDD_TEST_PAGE_TWO = 904; // page: a float
inline constexpr int IDD_TEST_MISSING = 999; // no template

inline constexpr int IDC_TEST_NAME = 1001;   // text, at most 5 characters
inline constexpr int IDC_TEST_LABEL = 1002;  // static text
inline constexpr int IDC_TEST_VALUE = 1003;  // float
inline constexpr int IDC_TEST_NOTE = 1004;   // text, at most 8 characters
inline constexpr int IDC_TEST_FIRST = 1010;  // radio buttons 1010 to 1012
inline constexpr int IDC_TEST_LAST = 1012;
inline constexpr int IDC_TEST_HELP = 1020;

inline constexpr const char* kTestAppTitle = "Framework Test";

void InstallTestResources();
