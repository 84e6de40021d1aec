#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Review.h"

class QWidget;

namespace paramorph {

// What the engineer chose when told, before a save, that values need attention.
enum class PreSaveAnswer { Review, SaveAnyway, Cancel };

// Asks before a save whether to review the values that need attention: counts per reason, the
// first values (rule messages in the interface language), and the buttons Review (default),
// Save anyway and Cancel (Escape). `text` gives interface message n.
PreSaveAnswer AskBeforeSave(QWidget* parent, const std::vector<Problem>& problems,
                            const std::function<std::string(int)>& text);

}  // namespace paramorph
