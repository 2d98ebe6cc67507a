// The cost of one waiting-marker step with its keyboard poll on the main menu, on the
// scripted host, where polling costs nothing of its own.
#include <benchmark/benchmark.h>

#include "control/main_menu.h"
#include "control/start_up.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/waiting_marker.h"

namespace {

using namespace kestovar;

void MarkerStepWithPoll(benchmark::State& bench) {
  testing::TestProgram t;
  SetStartUpConstants(t.program, t.state());
  t.state().parameters.settings.MonitorParam = "C";
  t.program.marker.text = " ";
  ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
  t.Run(
      [&] { MainMenu(t.program, t.state()); });  // draws the menu; the empty script stops the wait
  for (auto _ : bench) {
    t.console.AddIdle(1);
    benchmark::DoNotOptimize(t.platform.PollKey());
    MarkerStep(t.program);
  }
}
BENCHMARK(MarkerStepWithPoll);

}  // namespace

BENCHMARK_MAIN();
