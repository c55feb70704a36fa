#pragma once

class CMatCategory;
class CVorlinDoc;

// How the edit buffer undoes the last edit, in the document and the category
// where it happened. Each removes itself from the buffer once it has run.

// After Copy: the buffer is emptied.
void ForgetCopy(CVorlinDoc* pDoc, CMatCategory* pCategory);
// After Cut or Delete Materials: copies of the buffer's materials go back
// into the category; the buffer keeps them.
void UndoRemove(CVorlinDoc* pDoc, CMatCategory* pCategory);
// After Paste: the entries the paste added leave the category again.
void UndoPaste(CVorlinDoc* pDoc, CMatCategory* pCategory);
