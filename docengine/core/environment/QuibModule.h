#pragma once
// The engine module's end at process exit: the environment is freed, then
// the companion libraries are closed and unloaded. Arranged on the first use
// of either, never by static initialization.

namespace quib {

// Registers the module end as an exit handler. Exit handlers run in the
// reverse order of their registration, and a loaded library's own static
// objects are finalized by handlers registered while it loads; so this is
// called again after every binding, and the end runs (once) before anything
// set up earlier is torn down.
void ScheduleQuibModuleEnd();

}  // namespace quib
