#pragma once

// The catalogue's style sheet and script, served from the program itself
// (/assets/...): no outside fonts, scripts or styles, and nothing inline,
// which the pages' Content-Security-Policy (default-src 'self') forbids.

namespace WebAssets
{
extern const char STYLE_SHEET[];
extern const char SCRIPT[];
extern const char ICON[];  // SVG
inline constexpr char STYLE_SHEET_PATH[] = "/assets/vorlin.css";
inline constexpr char SCRIPT_PATH[] = "/assets/vorlin.js";
inline constexpr char ICON_PATH[] = "/assets/vorlin.svg";
}  // namespace WebAssets
