#pragma once
// What the demo sets in the configuration file besides the data it loads.
#include "core/result.h"

namespace tovrin {
struct DemoCounts;
}

namespace tovrin::cli {

class CliContext;

// When the demo made contracts of the second document kind and the configuration names no
// such kind, names it (the demo's name) in the configuration file, so that the documents
// print with that title and the register lists them on their own tab. true: the name was set.
Result<bool> NameDemoSecondDocumentKind(CliContext &ctx, const DemoCounts &counts);

} // namespace tovrin::cli
