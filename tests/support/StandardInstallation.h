#pragma once

// The small standard-line installation that the workflow tests and the window tests build:
// description sources for descgen, DNL lines and headers, the commissioning tools' registry
// keys. Each test program adds what it needs on top (see tests/app/Installation.h and
// tests/ui/support/UiFixture.h).

#include <string>
#include <string_view>

namespace paramorph::testsupport {

// Generation-3 standard description (prefix krst_): P1 control mode, P2 rated current (float,
// 2 decimals), P3 ramp-up time, P9 display, P51 input function, P112 drive type (read-only);
// with `indexedParameter` also P700 with three indices. Names differ per language so that a
// language change is visible.
std::string StandardSourceDescription(std::string_view version, bool indexedParameter);

// Generation-4 standard description (prefix kr4s_): P5 enumeration (a rule target), P9
// read-only firmware number, P701, P1120, P1121, P1135 (rule targets, floats with limits 0 to
// 650), P1200 (no rule: stays unconverted), P2000 with three indices. With `editorParameters`
// also P10 read-only enumeration, P722 a binector and connector output, P730 bit field, P840
// binector input and P1070 connector input.
std::string StandardTargetDescription(std::string_view version, bool editorParameters);

// One DNL parameter line: number, index, value right-aligned in columns 13 to 28.
std::string DnlLine(int number, int index, std::string_view value);

// The seven header lines of a generation-3 standard DNL file, each ended by CR LF; `driveLine`
// is the third line as written.
std::string StandardDnlHeader(std::string_view driveLine, std::string_view deviceVersion);

// Registry export keys (without the "Windows Registry Editor" line) of Tessaro (install
// folder "tessaro", system folder "sys") and Omnivo (system folder "omnivo"), each with its
// current language.
std::string TessaroRegistryKeys(std::string_view language);
std::string OmnivoRegistryKeys(std::string_view language);

}  // namespace paramorph::testsupport
