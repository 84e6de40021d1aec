#include "description/LoadFault.h"

namespace paramorph {
namespace {

std::string Key(const LoadFault& fault) {
    return std::to_string(fault.number) + "." + std::to_string(fault.index);
}

}  // namespace

std::string LoadFaultText(const LoadFault& fault) {
    const std::string where = fault.path + ", line " + std::to_string(fault.line) + ": ";
    const std::string number = std::to_string(fault.number);
    const std::string tail = " The parameter descriptions cannot be loaded.";
    switch (fault.kind) {
        case LoadFaultKind::NumberNotNumeric:
            return where + "the parameter number in columns 1 to 4 is not a number." + tail;
        case LoadFaultKind::IndexNotNumeric:
            return where + "the index in columns 6 to 8 is not a number." + tail;
        case LoadFaultKind::NotInIndex:
            return where + "parameter " + number + " is not in the index file." + tail;
        case LoadFaultKind::DuplicateKey:
            return where + "parameter " + Key(fault) + " occurs a second time (first in line " +
                   std::to_string(fault.otherLine) + ")." + tail;
        case LoadFaultKind::IndexZeroMissing:
            return where + "parameter " + number + " has index " + std::to_string(fault.index) +
                   " but no index 0." + tail;
        case LoadFaultKind::IndexZeroLate:
            return where + "index " + std::to_string(fault.index) + " of parameter " + number +
                   " comes before its index 0 (line " + std::to_string(fault.otherLine) + ")." +
                   tail;
        case LoadFaultKind::CollidesWithFixedSource:
            return where + "parameter " + Key(fault) + " is a " + fault.sourceList +
                   " source and collides with the fixed " + fault.sourceList + " source " +
                   Key(fault) + "." + tail;
        case LoadFaultKind::IndexNumberTwice:
            return fault.path + ": parameter " + number + " is listed twice (records at byte " +
                   std::to_string(fault.firstOffset) + " and byte " +
                   std::to_string(fault.secondOffset) + ")." + tail;
        case LoadFaultKind::DefaultFileEmpty:
            return fault.path + ": the file holds no parameter line." + tail;
        case LoadFaultKind::IndexFileEmpty:
            return fault.path + ": the file holds no parameter record." + tail;
        case LoadFaultKind::DescriptionFileSize:
            return fault.path + ": the file is " + std::to_string(fault.length) +
                   " bytes long, which is not a whole number of 26-byte records (cut short?)." +
                   tail;
        case LoadFaultKind::PointerOutside:
            return fault.path + ", record at byte " + std::to_string(fault.firstOffset) +
                   " (parameter " + number + "): " + fault.field + " = " +
                   std::to_string(fault.pointer) + " lies outside " + fault.target + " (" +
                   std::to_string(fault.length) + " bytes)." + tail;
        case LoadFaultKind::IndexTextCountInvalid:
            return fault.path + ", record at byte " + std::to_string(fault.firstOffset) +
                   " (parameter " + number + "): the index text count " +
                   std::to_string(fault.pointer) + " is out of range." + tail;
    }
    return where + "the file cannot be used." + tail;
}

}  // namespace paramorph
