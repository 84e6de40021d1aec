/*
 * Turns the facts of a refused load into the sentence shown to the user: the kind picks the
 * wording, the other fields fill it in, and each sentence ends with the same tail.
 */
#include "description/LoadFault.h"

namespace paramorph {
namespace {

// Number 1 with index 0 gives "1.0", the form in which the fixed sources are keyed.
std::string Key(const LoadFault& fault) {
    return std::to_string(fault.number) + "." + std::to_string(fault.index);
}

}  // namespace

std::string LoadFaultText(const LoadFault& fault) {
    const std::string where = fault.path + ", line " + std::to_string(fault.line) + ": ";
    const std::string number = std::to_string(fault.number);
    const std::string tail = " The parameter descriptions cannot be loaded.";
    switch (fault.kind) {
        case LoadFaultKind::CollidesWithFixedSource:
            return where + "parameter " + Key(fault) + " is a " + fault.sourceList +
                   " source and collides with the fixed " + fault.sourceList + " source " +
                   Key(fault) + "." + tail;
        // The index file is named without a line, since its records are located by byte offset.
        case LoadFaultKind::IndexNumberTwice:
            return fault.path + ": parameter " + number + " is listed twice (records at byte " +
                   std::to_string(fault.firstOffset) + " and byte " +
                   std::to_string(fault.secondOffset) + ")." + tail;
        case LoadFaultKind::DefaultFileEmpty:
            return fault.path + ": the file holds no parameter line." + tail;
        case LoadFaultKind::IndexFileEmpty:
            return fault.path + ": the file holds no parameter record." + tail;
        case LoadFaultKind::DescriptionFileEmpty:
            return fault.path + ": the file holds no parameter description." + tail;
    }
    // Reached only by a kind that is none of the enumerators. Without a default label, compilers
    // can warn when a new kind has no case.
    return where + "the file cannot be used." + tail;
}

}  // namespace paramorph
