#pragma once

#include <QWidget>
#include <memory>

#include "ui/plant/PlantRun.h"
#include "ui/plant/PlantTableModel.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace paramorph {

class Workflow;
class frmParamorph;

// The plant window: converts the drives of a plant in one go, off the window's thread, and
// shows what became of each drive as the results arrive (sortable, optionally only those that
// need attention). A drive opens in the main window for review, converted as in the batch;
// the table stays. Decisions files are applied to the whole plant; the plant report is
// exported from here.
class PlantWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlantWindow(frmParamorph& main);
    ~PlantWindow() override;

    // The plant window of `main`, made when first asked for.
    static PlantWindow& Of(frmParamorph& main);

    // File > Convert Plant...: the setup dialog, then the conversion.
    void ConvertPlant();
    // Converts the drives of `request` (the table starts empty). False when a conversion runs.
    bool Start(PlantRequest request);
    // Stops before the next drive; what was saved stays saved.
    void Cancel();
    bool Running() const { return run_ && run_->Running(); }
    // Converts the drive of the table's `row` (as shown) in the main window, as the batch did,
    // and brings the main window to the front. False when the drive was not opened.
    bool OpenDrive(int row);
    // Converts the last plant again with the decisions of a file chosen in a dialog.
    void ApplyDecisionsFile();

    const PlantTableModel& Model() const { return model_; }
    QTableView* Table() const { return table_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* SummaryLabel() const { return summary_; }
    const PlantRequest& LastRequest() const { return last_; }

signals:
    // A conversion of the plant is over (every drive reached, or stopped).
    void ConversionDone(bool stopped);

private:
    void BuildLayout();
    void Retranslate();
    void Starting(int index);
    void Finished(const BatchFileResult& file);
    void Done(bool stopped, const QStringList& messages);
    void UpdateState();
    void UpdateSummary();
    // Opens and converts `source` in the main window's workflow with the last plant's
    // decisions and defaults; false when it was not opened or converted.
    bool ConvertAsTheBatch(Workflow& workflow, const std::string& source) const;
    // Reads the decisions file named in the setup; false after showing why it cannot be used.
    bool ReadDecisions(const QString& file, PlantRequest& request);

    frmParamorph& main_;
    PlantTableModel model_;
    PlantFilterModel filter_;
    std::unique_ptr<PlantRun> run_;
    PlantRequest last_;
    QTableView* table_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* convert_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* decisions_ = nullptr;
    QPushButton* report_ = nullptr;
    QCheckBox* attentionOnly_ = nullptr;
};

// Adds File > Convert Plant... to the main window.
void AddPlantCommand(frmParamorph& window);

}  // namespace paramorph
