#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/Review.h"

class QLabel;
class QTableWidget;

namespace paramorph {

// The source values the new drive will not get (they differ from their default and no rule
// reads them): number, name, value and default, one compact row each, and how many there are.
class NotCarriedOverDialog : public QDialog {
    Q_OBJECT
public:
    // `text` gives interface message n.
    NotCarriedOverDialog(const std::vector<NotCarriedOver>& list,
                         const std::function<std::string(int)>& text, QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QLabel* CountLabel() const { return count_; }

private:
    QTableWidget* table_;
    QLabel* count_;
};

}  // namespace paramorph
