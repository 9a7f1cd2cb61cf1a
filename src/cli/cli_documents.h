#pragma once
// brevant-cli --document N --pdf FILE: one of the five documents for the record the options
// built, drawn to a one-page PDF file.

#include "cli/options.h"
#include "encoding/programming_support.h"

#include <string>

namespace brevant::cli {

// Complaint about the document options, empty when they can be used. Checked before the build.
std::string CheckDocumentOptions(const CliOptions& o);

struct DocumentOutcome {
    int status = 0;    // an ExitStatus
    std::string error; // the complaint when status is not ExitBuilt
};

// Reads the data files, fills the document's values from the options and the built record, and
// writes the PDF file.
DocumentOutcome WriteDocument(const CliOptions& o, ProgrammingSupport& support);

} // namespace brevant::cli
