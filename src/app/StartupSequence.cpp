// Index:
//   redirectLog            --log: standard streams and SDL's log into one file
//   fileTheLogWouldEmpty   --log naming a file the viewer reads at start
//   startViewer            data root to main loop, inside the exception guard
//   prepareTranslations    the catalogues, before anything is printed
//   rovantaMain            the order of it all and the exit status
#include "StartupSequence.h"

#include "DeploymentRuntime.h"
#include "InitialContent.h"
#include "Locale.h"
#include "RovantaEngine.h"
#include "res.h"

#include "cvUtf8.h"

#include "GuiEngine.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

const char* const kVersionText = "Rovanta " ROVANTA_VERSION_NAME " [DEBUG]";

std::string windowTitleFor(const std::string& documentPath)
{
    if (documentPath.empty())
        return kVersionText;
    return cvOneLineText(std::filesystem::u8path(documentPath).filename().u8string()) + " – " + kVersionText;
}

namespace {

// Empties the file, then appends both streams to it, so the debug log on
// standard output and everything on standard error share the one file.
bool redirectLog(const std::string& path)
{
    if (!DeploymentOptions::reopen(path, "w", stdout) || !DeploymentOptions::reopen(path, "a", stdout) ||
        !DeploymentOptions::reopen(path, "a", stderr))
        return false;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    SDL_LogSetOutputFunction(DeploymentOptions::log, nullptr);
    return true;
}

// The file of those the viewer reads at start that the log would empty (the
// log is opened for writing before any of them is read), or empty.
std::string fileTheLogWouldEmpty(const StartupOptions& options)
{
    std::string exe;
    try {
        exe = executableDirectory();
    } catch (const std::exception&) {
        // The viewer will not start then; only the arguments remain to check.
    }
    StartupOptions absolute = options;
    for (std::string& file : absolute.files) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(std::filesystem::u8path(file), error);
        if (!error)
            file = path.u8string();
    }
    const std::string root = exe.empty() ? std::string() : dataRootFor(exe);
    return fileNamedByLog(options.log, filesReadAtStart(absolute, root, exe));
}

int startViewer(StartupOptions& options)
{
    // Before the working directory moves to the data root.
    for (std::string& file : options.files)
        file = absoluteUtf8Path(file);
    const std::string startFolder = std::filesystem::current_path().u8string();
    std::filesystem::current_path(std::filesystem::u8path(dataRootFor(executableDirectory())));
    CurlGlobal curl;
    GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());

    RovantaEngine engine;
    engine.mTestmode = options.testmode;
    engine.mTestSpeed = options.speed;
    engine.mStartFolder = startFolder;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    MainAppWindow =
        engine.createAppWindow(&engine, kVersionText, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.windowWidth, options.windowHeight, flags, SDL_Color{200, 200, 200, 255});
    if (MainAppWindow == nullptr)
        throw std::runtime_error(_("Could not create main window"));
    engine.attach(MainAppWindow, options.fullscreen);

    const InitialContent content = chooseInitialContent(options);
    if (content.sample)
        engine.loadInitialSample();
    else
        engine.loadInitialFile(content.track, content.trackMap);
    if (!content.map.empty())
        engine.loadInitialMap(content.map);
    else if (content.defaultMap)
        engine.loadDefaultMap();

    engine.run();
    if (engine.mTestmode && !engine.mTestPassed) {
        SDL_Log("Test mode: failed or interrupted");
        return 1;
    }
    return 0;
}

// The catalogues of the data root, also for the texts printed before the
// program moves there (usage, help, refusals). The options are read before
// the user's locale is adopted, so their numbers keep the full stop.
void prepareTranslations(const char* executablePath)
{
    std::string root;
    try {
        root = dataRootFor(executableDirectory());
    } catch (const std::exception&) {
        // The viewer will not start then; the working directory stands in.
    }
    initializeLocale(executablePath, root);
}

} // namespace

int rovantaMain(int argc, char** argv)
{
    StartupOptions options;
    const bool parsed = parseStartupOptions(argc, argv, options);
    prepareTranslations(argc > 0 ? argv[0] : nullptr);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", _(kUsageText));
        return 2;
    }
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", kVersionText);
        return 0;
    }
    if (!options.log.empty()) {
        const std::string read = fileTheLogWouldEmpty(options);
        if (!read.empty()) {
            std::fprintf(stderr, _("Refusing --log %s: the viewer reads %s at start\n"), options.log.c_str(),
                         read.c_str());
            return 2;
        }
        if (!redirectLog(options.log))
            return 2;
    }
    SDL_Log("%s", kVersionText);
    return runGuarded(options.testmode, [&] { return startViewer(options); });
}

int runGuarded(bool testmode, const std::function<int()>& start)
{
    const auto fail = [testmode](const char* message) {
        std::fprintf(stderr, "%s%s\n", _("Rovanta initialization failed: "), message);
        if (testmode)
            SDL_Log("Test mode: failed - %s", message);
        return 1;
    };
    try {
        return start();
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (const GuiEngine::Error&) {
        // The toolkit's own failure record (SDL_ttf did not start) is no
        // standard exception; without this it would end in std::terminate.
        return fail(_("The GUI toolkit could not be initialized"));
    }
}
