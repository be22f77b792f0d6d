#pragma once
// Fills the configuration sheet's and the wizard's factory table with this
// program's pages; the program and the sheet benchmark share it.

void InstallSheetPages();
