#pragma once

class CVorlinDoc;

// Edit > "Find by Property...": asks for the conditions and fills the
// document's list with the materials that meet them, paths shown, as a
// search result, so that every list command works on them.
void FindByProperty(CVorlinDoc& document);

// View > "Property Chart...": the chart window of the materials the list
// shows, opened or brought to the front; it follows the list from then on.
void ShowPropertyChart(CVorlinDoc& document);
