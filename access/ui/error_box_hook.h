#pragma once
// Shows the error report's boxes through the framework's message-box hook.
// Install on the user-interface thread once the Qt bridge is in place;
// reports from workers are then posted to that thread and shown there.

void InstallErrorBoxHook();
void RemoveErrorBoxHook();
