#pragma once

#include "ui/SourceSelector.h"

namespace paramorph {

// The binector selector: wires a binector input to an output parameter and one of its bits,
// showing what each bit means. The value stored is "number:bit".
class frmSelectBinector : public SourceSelector {
    Q_OBJECT
public:
    // `receiver` gets every accepted value (the main window); may be null.
    explicit frmSelectBinector(ValueReceiver* receiver, QWidget* parent = nullptr);

    // Fills the dialog: `objPar` is the binector input to edit, `colKR4Binectors` the
    // binector sources (the fixed signals "0.0" and "1.0" first, then every binector
    // output). Both must outlive the dialog.
    void ShowBinectors(CParameterKR4& objPar, const SourceList& colKR4Binectors);

    QTreeWidget* lvwBinectors() const { return outputList(); }
    QTreeWidget* lvwBitNr() const { return subList(); }
    QLineEdit* txtBinectorNr() const { return numberField(); }

protected:
    void FillSubList(CParameterKR4& output) override;
};

}  // namespace paramorph
