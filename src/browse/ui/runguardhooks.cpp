/*
 * Makes a close guard for the window whose questions and messages go through the hooks. When the
 * ask or tell hook is empty, the program's own stop-or-keep question or message box is used
 * instead.
 */
#include "browse/ui/runguardhooks.h"
#include "browse/ui/windowhooks.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"

namespace tovrin {

RunGuard *GuardRuns(QWidget *window, const WindowHooks &hooks, std::function<void()> requestStop)
{
    auto *guard = new RunGuard(window, std::move(requestStop));
    // The hooks are captured by address and read again at every call, so the hooks object must
    // outlive the guard.
    const WindowHooks *h = &hooks;
    guard->setAsk([h](QWidget *parent, const QString &caption, const QString &text) {
        return h->ask ? h->ask(parent, caption, text) : RunGuard::askStopOrKeep(parent, caption, text);
    });
    guard->setTell([h](QWidget *parent, const QString &caption, const QString &text) {
        if (h->tell)
            h->tell(parent, caption, text);
        else
            ShowMessage(parent, caption, text);
    });
    return guard;
}

} // namespace tovrin
