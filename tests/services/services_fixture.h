// The real scene for the services' scenario tests: the local review service and the
// app-services check reset to success, store links recorded, and helpers to read the save
// file, count saves and set scene values before the scene loads.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_services.h"
#include "engine/review_service.h"
#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/files.h"
#include "platform/url_opener.h"
#include "services/debug_controller.h"
#include "services/service.h"
#include "tests/support/scene_fixture.h"

namespace numerate::testing {

class ServicesFixture : public SceneFixture {
protected:
    ServicesFixture() : files(platform::FileSystem::Real()), scopedFiles(files) {
        platform::ReviewService::script() = {};
        platform::AppServices::script() = {};
        platform::SetUrlOpener([this](const std::string& url) {
            openedUrls.push_back(url);
            return !failOpenUrls;
        });
    }
    ~ServicesFixture() override { platform::SetUrlOpener({}); }

    // Runs `edit` on the scene after it is built and before its creation steps, at every load.
    void BeforeLoad(std::function<void(platform::Scene&)> edit) {
        engine->OnSceneLoaded(std::move(edit));
    }
    static void SetTriggerPeriod(platform::Scene& s, float period, bool inApp = false) {
        auto* service = s.FindComponent<services::Service>();
        service->rate_trigger_period = period;
        service->iap_review_enabled = inApp;
    }

    persist::DataController& data() { return *persist::DataController::Instance(); }
    services::Service& service() { return *services::Service::Instance(); }
    services::DebugController& debug() { return *services::DebugController::Instance(); }

    // The save file as it is on disk now.
    persist::DataFile SavedFile() {
        std::optional<std::string> bytes = platform::ReadFile(persist::DataController::FilePath());
        EXPECT_TRUE(bytes.has_value());
        std::string error;
        std::optional<persist::DataFile> file =
            persist::DecodeDataFile(bytes ? *bytes : "", &error);
        EXPECT_TRUE(file.has_value()) << error;
        return file ? *file : persist::DataFile{};
    }
    // Whole-file writes (every save renames its temporary file over the old one).
    size_t Writes() const {
        return size_t(
            std::count(files.Calls().begin(), files.Calls().end(), platform::FileOp::Rename));
    }

    platform::FaultInjectingFileSystem files;
    platform::ScopedFileSystem scopedFiles;
    std::vector<std::string> openedUrls;
    bool failOpenUrls = false;  // each link is recorded and reported as not opened
};

}  // namespace numerate::testing
