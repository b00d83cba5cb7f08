#pragma once

#include "app/cli/options.h"

#include <QString>

namespace quittung::app::cli {

// "quittung-cli journal": lists the program folder's journal as a table with its totals, exports
// it as CSV, or checks it (--pruefen). Returns the exit status.
int runJournal(const Options::Journal& options, const QString& programFolder);

} // namespace quittung::app::cli
