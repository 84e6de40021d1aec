/*
 * Runs a batch conversion on a worker thread and hands its progress back as queued calls. Start
 * launches Run, which builds its own host, context and workflow and passes ConvertBatch two
 * callbacks. The signals are emitted from calls queued to the run's own thread, which also is
 * where running_ changes; cancel_ is the one flag both threads use while a batch is under way,
 * hence atomic.
 */
#include "ui/plant/PlantRun.h"

#include <QMetaObject>
#include <QThread>

#include "app/AppContext.h"
#include "app/BatchHost.h"
#include "app/Workflow.h"

namespace paramorph {

// The decisions pointer leads into `request`, so the request must outlive the options; Run passes
// its member request_ for that reason.
BatchOptions PlantBatchOptions(const PlantRequest& request) {
    BatchOptions options;
    options.targetFolder = request.outputFolder;
    options.sourceVersion = request.sourceVersion;
    options.targetVersion = request.targetVersion;
    options.acceptDefaults = request.acceptDefaults;
    options.strict = request.strict;
    options.keepDetails = true;
    options.decisions = request.decisions ? &*request.decisions : nullptr;
    return options;
}

PlantRun::PlantRun(const Registry& registry, const Locale& locale, const Clock& clock,
                   PlantRequest request, QObject* parent)
    : QObject(parent),
      registry_(registry),
      locale_(locale),
      clock_(clock),
      request_(std::move(request)) {}

// A QThread must not be deleted while it runs, hence the wait. Calls still queued for this object
// are discarded with it, so a run destroyed early emits no Done.
PlantRun::~PlantRun() {
    cancel_ = true;
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

void PlantRun::Start() {
    if (running_) return;
    running_ = true;
    cancel_ = false;
    thread_ = QThread::create([this] { Run(); });
    thread_->start();
}

void PlantRun::Run() {
    // Everything the batch touches lives on this thread; only its results cross over, as
    // copies, to the thread that owns the run.
    BatchHost host;
    AppContext context(host, registry_);
    Workflow workflow(context, locale_, clock_, WorkflowOptions{true});
    const auto post = [this](auto deliver) {
        QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
    };
    if (!workflow.Initialise()) {
        QStringList messages;
        for (const std::string& m : host.TakeMessages()) messages << QString::fromStdString(m);
        post([this, messages] {
            running_ = false;
            emit Done(false, messages);
        });
        return;
    }
    workflow.ChangeLanguage(request_.language);
    host.TakeMessages();
    int next = 0;
    BatchObserver observer;
    // Answers the batch and also announces the next drive: calls that return false post indexes 0,
    // 1, 2 and so on. The index is fixed here on the worker, not when the queued call runs.
    observer.stopRequested = [&] {
        if (cancel_) return true;
        post([this, index = next++] { emit Starting(index); });
        return false;
    };
    observer.finished = [&](const BatchFileResult& file) {
        post([this, file] { emit FileFinished(file); });
    };
    const BatchSummary summary =
        ConvertBatch(workflow, host, request_.sources, PlantBatchOptions(request_), observer);
    post([this, stopped = summary.stopped] {
        running_ = false;
        emit Done(stopped, {});
    });
}

}  // namespace paramorph
