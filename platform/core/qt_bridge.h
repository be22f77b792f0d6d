#pragma once
// Makes the calling thread (the one that runs QApplication) the user-interface
// thread: posts to its targets become Qt events and its timers Qt timers.
// Call once, after the QCoreApplication exists; RemoveQtBridge before it ends.

void InstallQtBridge();
void RemoveQtBridge();
bool IsUiThread();
