#pragma once
// The close guard of a window that runs long work (core/ui/runguard.h), asking and telling
// through the window hooks: tests answer there, and the program's own question box is used
// when the hooks leave the question empty.
#include <functional>

class QWidget;

namespace tovrin {

class RunGuard;
struct WindowHooks;

// The hooks are looked up when the guard asks, so hooks filled in after the window was made
// count too. requestStop: as for RunGuard (empty: the run cannot be stopped).
RunGuard *GuardRuns(QWidget *window, const WindowHooks &hooks, std::function<void()> requestStop);

} // namespace tovrin
