#pragma once

#include "ui/SourceSelector.h"

namespace paramorph {

// The connector selector: wires a connector input to an output parameter and one of its
// indices. The value stored is "number:index".
class frmSelectConnector : public SourceSelector {
    Q_OBJECT
public:
    // `receiver` gets every accepted value (the main window); may be null.
    explicit frmSelectConnector(ValueReceiver* receiver, QWidget* parent = nullptr);

    // Fills the dialog: `objPar` is the connector input to edit, `colKR4Connectors` the
    // connector sources (the fixed entries "0.0" and "1.0" first, then every connector
    // output, one entry per index element). Both must outlive the dialog.
    void ShowConnectors(CParameterKR4& objPar, const SourceList& colKR4Connectors);

    QTreeWidget* lvwConnectors() const { return outputList(); }
    QTreeWidget* lvwIndex() const { return subList(); }
    QLineEdit* txtConnectorNr() const { return numberField(); }

protected:
    void FillSubList(CParameterKR4& output) override;
};

}  // namespace paramorph
