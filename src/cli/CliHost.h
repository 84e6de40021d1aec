#pragma once

#include <ostream>
#include <string>

#include "app/BatchHost.h"

namespace paramorph::cli {

// The Host of the command line: a batch host that also writes every message as one line on
// standard error, after the source file it concerns.
class CliHost : public BatchHost {
public:
    explicit CliHost(std::ostream& err) : err_(err) {}

protected:
    void Shown(const std::string& source, const std::string& line) override;

private:
    std::ostream& err_;
};

}  // namespace paramorph::cli
