#include "platform/main/RunMain.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "files/FileUtils.h"
#include "platform/AppRunner.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/RunOptions.h"
#include "platform/main/BackendChoice.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#ifndef ZQV_DEFAULT_ASSETS
#define ZQV_DEFAULT_ASSETS "assets"
#endif

namespace engine {

namespace {

// Why the content pack at `root` cannot be used at all ("" when it can be tried).
std::string assetsRootProblem(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(root, ec)) return "the assets directory " + root + " does not exist";
    if (!fs::is_directory(root, ec)) return "the assets path " + root + " is not a directory";
    if (fs::is_empty(root, ec) || ec) return "the assets directory " + root + " is empty: no content pack in it";
    return "";
}

} // namespace

int runMain(int argc, char** argv, const std::function<Application*()>& makeApplication,
            const std::function<std::vector<std::string>(const std::string& root)>& checkContent) {
    std::string error;
    auto parsed = RunOptions::parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "zqv: %s\n%s", error.c_str(), RunOptions::usage());
        return 2;
    }
    if (parsed->help) {
        std::fputs(RunOptions::usage(), stdout);
        return 0;
    }
    RunOptions& options = RunOptions::current();
    options = *parsed;
    setLogVerbose(options.verbose);
    const std::string assets = options.assetsDir.empty() ? ZQV_DEFAULT_ASSETS : options.assetsDir;
    if (std::string problem = assetsRootProblem(assets); !problem.empty()) {
        std::fprintf(stderr, "zqv: %s\n", problem.c_str());
        return 2;
    }
    if (checkContent) {
        auto problems = checkContent(assets);
        if (!problems.empty()) {
            std::string more =
                problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more; zqv-validate lists them)" : "";
            std::fprintf(stderr, "zqv: the content pack %s cannot be used: %s%s\n", assets.c_str(), problems.front().c_str(),
                         more.c_str());
            return 2;
        }
    }
    FileUtils::shared().setAssetsRoot(assets);
    if (options.seed) Random::forceSeed(options.seed);

    // The demo never touches the player's own saves.
    if (options.demo && options.dataDir.empty()) {
        char dir[] = "/tmp/zqv-demo-XXXXXX";
        if (mkdtemp(dir)) options.dataDir = dir;
    }
    SettingsStore& settings = SettingsStore::shared();
    auto opened = settings.open(options.dataDir.empty() ? SettingsStore::defaultDataDirectory() : options.dataDir);
    if (opened.status == SettingsStore::OpenStatus::Locked) return 1; // the store said why

    auto backend = makeBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "zqv: %s\n", error.c_str());
        return 1;
    }
    AudioEngine::shared().setBackend(makeAudioBackend(options));
    // Headless runs are reproducible frame by frame; the window never stalls on a loader.
    Director::instance().setWaitForBackgroundWork(options.headless);
    std::unique_ptr<Application> app(makeApplication());
    long ran = AppRunner::run(*app, *backend, options.frames);
    int code = 0;
    if (!options.screenshot.empty() && !backend->saveScreenshot(options.screenshot)) code = 1;
    logDebug("ran " + std::to_string(ran) + " frames (" + backend->name() + ")");
    AudioEngine::shared().setBackend(nullptr);
    settings.close();
    app.reset();
    Director::instance().reset();
    return code;
}

} // namespace engine
