// The engine shared by the toolkit benchmarks that draw into real windows, and
// their main: the engine is torn down before the toolkit's statics go.
#pragma once

#include "GuiEngine.h"
#include "res.h"
#include "GuiFonts.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace benchgui {

class BenchEngine : public GuiEngine
{
public:
    void onFrame(AppWindow*) override {}
    void onEvent(AppWindow*, GuiEvent&) override {}
};

inline std::unique_ptr<BenchEngine>& engineSlot()
{
    static std::unique_ptr<BenchEngine> slot;
    return slot;
}

inline BenchEngine& engine()
{
    std::unique_ptr<BenchEngine>& slot = engineSlot();
    if (!slot) {
        GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
        slot = std::make_unique<BenchEngine>();
    }
    return *slot;
}

inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engineSlot().reset();
    return 0;
}

} // namespace benchgui
