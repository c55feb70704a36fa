/*
 * Ties the about box to its dialog resource and parent window.
 */
#include "dialogs/AboutDlg.h"

#include "res/ResourceIds.h"

CAboutDlg::CAboutDlg(fw::Window* pParent) : fw::Dialog(IDD_ABOUTBOX, pParent)
{
}
