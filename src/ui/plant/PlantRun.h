#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BatchConversion.h"
#include "app/Decisions.h"

class QThread;

namespace paramorph {

class Clock;
class Locale;
class Registry;

// What a plant conversion is asked to do.
struct PlantRequest {
    std::vector<std::string> sources;  // UTF-8 paths, in the order the table shows them
    std::string outputFolder;          // an existing folder; each target under its source's name
    bool acceptDefaults = false;
    bool strict = false;
    std::optional<DecisionList> decisions;
    int language = 0;           // the interface language's position (see Languages())
    std::string sourceVersion;  // the versions the main window prefers; empty: none
    std::string targetVersion;
};

// The options a batch of the request runs with (also for a drive opened for review).
BatchOptions PlantBatchOptions(const PlantRequest& request);

// One plant conversion on a thread of its own: a workflow of its own over the program's
// registry converts the sources one after the other (ConvertBatch), while the window stays
// responsive. Results arrive on the thread that started the run, as signals, in order.
class PlantRun : public QObject {
    Q_OBJECT
public:
    // The registry, locale and clock must outlive the run; they are only read.
    PlantRun(const Registry& registry, const Locale& locale, const Clock& clock,
             PlantRequest request, QObject* parent = nullptr);
    // Stops the run before its next drive and waits for the drive being converted.
    ~PlantRun() override;

    void Start();
    // The drive being converted is finished (and saved); no further drive is begun.
    void Cancel() { cancel_ = true; }
    bool Running() const { return running_; }
    const PlantRequest& Request() const { return request_; }

signals:
    // The drive at `index` of the request's sources is being converted.
    void Starting(int index);
    // What became of a drive.
    void FileFinished(const paramorph::BatchFileResult& file);
    // The run is over: every drive reached, or stopped by Cancel. `messages`: why it could not
    // start (no commissioning tool found), else empty.
    void Done(bool stopped, const QStringList& messages);

private:
    void Run();

    const Registry& registry_;
    const Locale& locale_;
    const Clock& clock_;
    PlantRequest request_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    QThread* thread_ = nullptr;
};

}  // namespace paramorph
