#pragma once

// Names that the Windows headers define as macros, defined here as well, so
// that a translation unit including our headers after this file fails to
// compile wherever one of our names is spelled like one of them. The
// Windows headers map a function name to its A/W form, which would only
// surface as a link error in a Windows build; a literal makes every use of
// the name in a declaration a compile error here, on any platform.
//
// min and max are left out: Windows builds define NOMINMAX (as Qt does).
// Include Qt, the standard library and GoogleTest before this file; they are
// made to live beside the Windows headers, and the check is about our names.

// Results of a message box (winuser.h), with the values Windows gives them.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Function names that the headers map to their A/W forms.
#define AppendMenu 0
#define CallWindowProc 0
#define CharLower 0
#define CharNext 0
#define CharUpper 0
#define ChooseColor 0
#define ChooseFont 0
#define CopyFile 0
#define CreateDC 0
#define CreateDialog 0
#define CreateDirectory 0
#define CreateEvent 0
#define CreateFile 0
#define CreateFont 0
#define CreateMutex 0
#define CreateProcess 0
#define CreateWindow 0
#define DefWindowProc 0
#define DeleteFile 0
#define DialogBox 0
#define DispatchMessage 0
#define DrawState 0
#define DrawText 0
#define ExtTextOut 0
#define FindResource 0
#define FindText 0
#define FindWindow 0
#define FormatMessage 0
#define GetClassName 0
#define GetCommandLine 0
#define GetCurrentDirectory 0
#define GetCurrentTime 0
#define GetDateFormat 0
#define GetDlgItemText 0
#define GetFileAttributes 0
#define GetFileTitle 0
#define GetFullPathName 0
#define GetMenuString 0
#define GetMessage 0
#define GetModuleFileName 0
#define GetModuleHandle 0
#define GetObject 0
#define GetOpenFileName 0
#define GetProfileString 0
#define GetProp 0
#define GetSaveFileName 0
#define GetTempFileName 0
#define GetTempPath 0
#define GetTextMetrics 0
#define GetTimeFormat 0
#define GetUserName 0
#define GetWindowLong 0
#define GetWindowText 0
#define InsertMenu 0
#define IsDialogMessage 0
#define LoadAccelerators 0
#define LoadBitmap 0
#define LoadCursor 0
#define LoadIcon 0
#define LoadImage 0
#define LoadLibrary 0
#define LoadMenu 0
#define LoadString 0
#define MessageBox 0
#define ModifyMenu 0
#define MoveFile 0
#define OutputDebugString 0
#define PeekMessage 0
#define PlaySound 0
#define PostMessage 0
#define PrintDlg 0
#define RegisterClass 0
#define RegisterWindowMessage 0
#define RemoveDirectory 0
#define RemoveProp 0
#define ReplaceText 0
#define SendDlgItemMessage 0
#define SendMessage 0
#define SetCurrentDirectory 0
#define SetDlgItemText 0
#define SetProp 0
#define SetWindowLong 0
#define SetWindowText 0
#define ShellExecute 0
#define StartDoc 0
#define TextOut 0
#define TranslateAccelerator 0
#define WinHelp 0
#define Yield 0

// Constants and words of the GDI and base headers.
#define ABSOLUTE 1
#define DELETE 0x00010000L
#define DIFFERENCE 11
#define ERROR 0
#define IGNORE 0
#define OPAQUE 2
#define RELATIVE 2
#define TRANSPARENT 1
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020
#define far
#define near
#define small char
