// The page's calls into the program, and the process defaults that a shell would have given.
#include <sys/stat.h>

#include "platform/runtime.h"

namespace {
// A process gets the file mode mask of the shell that starts it, 022 on Debian. The browser
// runtime begins with 0777 and every file the program creates would have no permissions at all,
// so a table written once could never be read again. This file is always linked: the page
// calls VelunorPageHidden.
const bool kShellMask = (umask(022), true);
}  // namespace

// The tab is hidden or left: it may be gone before the program runs again, so what the window's
// close would save is saved now. The page then stores the files in IndexedDB.
extern "C" void VelunorPageHidden() {
  SaveBeforeLeaving();
}
