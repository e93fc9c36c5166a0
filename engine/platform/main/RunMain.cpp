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
#include "ui/FocusNavigator.h"

#ifdef ZQV_WEB
#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

#ifndef ZQV_VERSION
#define ZQV_VERSION "unknown"
#endif

#ifndef ZQV_DATA_FROM_BIN
#define ZQV_DATA_FROM_BIN "../share/zqv"
#endif

namespace engine {
namespace {

// The content pack: share/zqv relative to the binary as installed, or <build>/share/zqv in the
// build tree; "" when neither holds one. A pack is a directory with placeholders.json.
std::string findContentPack(const char* argv0, std::string& looked) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    if (ec) return "";
    for (const char* relative : {ZQV_DATA_FROM_BIN, "../share/zqv"}) {
        std::filesystem::path dir = (exe.parent_path() / relative).lexically_normal();
        looked += (looked.empty() ? "" : ", ") + dir.string();
        if (std::filesystem::is_regular_file(dir / "placeholders.json", ec)) return dir.string();
    }
    return "";
}

} // namespace

namespace {

// A data directory made for this run only (the demo's): removed, with everything the store left
// in it, on every way out of runMain.
class TemporaryDirectory {
public:
    ~TemporaryDirectory() {
        if (path_.empty()) return;
        SettingsStore::shared().close();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    /// Makes a fresh directory in the system's temporary directory ($TMPDIR, else /tmp); empty
    /// when it could not.
    const std::string& make() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "zqv-demo-XXXXXX").string();
        if (error) pattern = "/tmp/zqv-demo-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        return path_;
    }

private:
    std::string path_;
};

} // namespace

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
    if (parsed->version) {
        std::printf("zqv %s\n", ZQV_VERSION);
        return 0;
    }
    if (parsed->help) {
        std::fputs(RunOptions::usage(), stdout);
        return 0;
    }
    RunOptions& options = RunOptions::current();
    options = *parsed;
    setLogVerbose(options.verbose);
    std::string assets = options.assetsDir;
#ifdef ZQV_WEB
    if (assets.empty()) assets = "/assets"; // the page's preloaded content pack
#endif
    if (assets.empty()) {
        std::string looked;
        assets = findContentPack(argv[0], looked);
        if (assets.empty()) {
            std::fprintf(stderr, "zqv: no content pack found (looked in %s); give one with --assets DIR\n", looked.c_str());
            return 1;
        }
    }
    if (std::string problem = assetsRootProblem(assets); !problem.empty()) {
        std::fprintf(stderr, "zqv: %s\n", problem.c_str());
        return 2;
    }
    // The content check reads every file the game needs: it runs beside opening the settings and
    // the (still hidden) window, and the game starts only once it has passed. Without threads (the
    // browser's page) it runs when its verdict is asked for.
#ifdef ZQV_NO_THREADS
    constexpr auto kCheckLaunch = std::launch::deferred;
#else
    constexpr auto kCheckLaunch = std::launch::async;
#endif
    std::future<std::vector<std::string>> contentProblems;
    if (checkContent) contentProblems = std::async(kCheckLaunch, checkContent, assets);
    auto contentUsable = [&] {
        if (!contentProblems.valid()) return true;
        std::vector<std::string> problems = contentProblems.get();
        if (problems.empty()) return true;
        std::string more =
            problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more; zqv-validate lists them)" : "";
        std::fprintf(stderr, "zqv: the content pack %s cannot be used: %s%s\n", assets.c_str(), problems.front().c_str(),
                     more.c_str());
        return false;
    };
    FileUtils::shared().setAssetsRoot(assets);
    if (options.seed) Random::forceSeed(options.seed);

    // The demo never touches the player's own saves, and leaves nothing behind.
    TemporaryDirectory demoData;
    if (options.demo && options.dataDir.empty()) options.dataDir = demoData.make();
#ifdef ZQV_WEB
    if (options.dataDir.empty()) {
        std::string problem;
        options.dataDir = WebStorage::dataDirectory(problem);
        if (!problem.empty()) logError(problem);
    }
#endif
    SettingsStore& settings = SettingsStore::shared();
    auto opened = settings.open(options.dataDir.empty() ? SettingsStore::defaultDataDirectory() : options.dataDir);
    if (opened.status == SettingsStore::OpenStatus::Locked) {
        contentUsable(); // its verdict is not needed any more, but it must end before we do
        return 1;        // the store said why
    }

    auto backend = makeBackend(options, error);
    if (!contentUsable()) return 2;
    if (!backend) {
        // 3: no window could be opened (make run falls back to the headless demo on it).
        std::fprintf(stderr, "zqv: %s\n", error.c_str());
        return options.headless ? 1 : 3;
    }
    AudioEngine::shared().setBackend(makeAudioBackend(options));
    // Headless runs are reproducible frame by frame; the window never stalls on a loader.
    Director::instance().setWaitForBackgroundWork(options.headless);
    ui::FocusNavigator::install();
    std::unique_ptr<Application> app(makeApplication());
#ifdef ZQV_WEB
    if (auto* web = dynamic_cast<WebBackend*>(backend.get())) {
        // The page's loop runs the game from here on; what was opened stays open with the page.
        backend.release();
        WebStorage::sync();
        settings.setCommitListener(&WebStorage::sync);
        WebBackend::runInBrowser(std::move(app), std::unique_ptr<WebBackend>(web));
        return 0;
    }
#endif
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
