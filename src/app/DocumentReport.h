#pragma once

#include <span>

#include "app/BatchConversion.h"

namespace paramorph {

class Workflow;

// The facts a report shows of one drive, taken from a workflow: what a batch keeps of each
// source, and what the window's document gives for the drive it shows.

// The number of target records per status; all 0 without a set.
StatusCounts CountStatuses(const ColKR4Set* set);

// What the source header the workflow holds and the descriptions it loaded say of the drive:
// the plant line (header line 3 after ";Plant:"), the drive type (header line 4 after its
// label), the firmware version (header line 5), the versions of the source descriptions and,
// while there is a target set, of the target descriptions.
BatchDriveInfo DriveInfoOf(const Workflow& workflow);

// Copies the review lists (views into the sets) into `file`'s problems and notCarriedOver.
void KeepReviewDetails(BatchFileResult& file, std::span<const Problem> problems,
                       std::span<const NotCarriedOver> lost);

// A report entry for the drive the workflow holds, as a batch would make it with
// BatchOptions::keepDetails: files, outcome (Saved when the target file holds what is shown,
// NotSaved while there are changes to save, NotConverted without a target set), drive facts,
// counts, problems, values not carried over, and `decided`: the records the engineer entered
// (Engineer), after a conversion those given their defaults (Defaults) and those still waiting
// (Nobody), in set order.
BatchFileResult ReportOfDocument(const Workflow& workflow);

}  // namespace paramorph
