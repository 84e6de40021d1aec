#pragma once

// The sample installation of samples/ with a workflow ready for batches: what the tests of batch
// conversion and of the conversion report share.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/BatchConversion.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace paramorph::apptest {

// Keeps what the workflow shows, for the batch to hand to each file's result.
class BatchHost : public ScriptedHost, public BatchMessages {
public:
    void SetCurrentSource(std::string source) override { sources.push_back(std::move(source)); }
    std::vector<std::string> TakeMessages() override {
        std::vector<std::string> taken;
        for (; taken_ < messages.size(); ++taken_) taken.push_back(messages[taken_].text);
        return taken;
    }
    std::vector<std::string> sources;  // every SetCurrentSource, in order

private:
    std::size_t taken_ = 0;
};

// The sample installation (samples/tessaro.reg), a workflow that keeps description sets, and a
// test folder.
class SampleBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto [registry, error] =
            RegFileRegistry::Load(std::filesystem::path(PARAMORPH_SAMPLES_DIR) / "tessaro.reg");
        ASSERT_NE(registry, nullptr) << error;
        registry_ = std::move(registry);
        context_ = std::make_unique<AppContext>(host_, *registry_);
        workflow_ = std::make_unique<Workflow>(*context_, locale_, clock_, WorkflowOptions{true});
        ASSERT_TRUE(workflow_->Initialise());
    }

    TempFolder folder_;
    BatchHost host_;
    FixedLocale locale_{'.', "dd.MM.yyyy", "HH:mm:ss"};
    FixedClock clock_{2026, 3, 4, 5, 6, 7};
    std::unique_ptr<RegFileRegistry> registry_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<Workflow> workflow_;
};

}  // namespace paramorph::apptest
