#pragma once

// Asking the file system whether a file exists, with the failures the program tells apart:
// a drive without its medium, a drive or device that does not exist, anything else. POSIX
// systems answer with error numbers (FileProbe.cpp), Windows with its own error codes
// (FileProbeWindows.cpp).

#include <string>

namespace paramorph {

struct FileProbeResult {
    enum class Kind {
        File,         // a file (not a folder) of that name exists
        Missing,      // nothing of that name, or a folder
        NotReady,     // the drive has no medium
        NoSuchDrive,  // the drive or device does not exist
        Failed,       // any other failure: `code` and `description` tell which
    };
    Kind kind = Kind::Missing;
    int code = 0;             // the system's error number or code
    std::string description;  // the system's text for it
};

// `path` is UTF-8 text and not empty.
FileProbeResult ProbeFile(const std::string& path);

}  // namespace paramorph
