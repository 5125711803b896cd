#pragma once

class DocumentManager;
class Project;

// The window's guard before an export of the whole project: an export of a
// project that the check finds wrong gives a wrong table or document
// without a word, so the user hears how many errors there are first. The
// batch tool exports as it always has.
namespace ExportCheck {

// Runs the project check over the open documents (unsaved edits count).
// True when the export may go on: no errors, or "Экспортировать всё
// равно?" answered Yes. Notes (spare pins) ask nothing.
bool confirm(DocumentManager &documents, const Project &project);

} // namespace ExportCheck
