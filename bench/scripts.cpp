// Strategy scripts against built-in components, in the range analysis ("分析分段資料")
// over dealt shoes (seed 1), figures only (no rows kept), on one thread.
//
//   bench_scripts [SHOES]        (default 1000000)
//     four built-in strategies (those of bench_backtest: pattern/level on 大路,
//     pattern/cancel on 小路, loop BBPP/flat on 珠路1, pattern/anti-cancel on 大眼仔)
//     against four strategies of the sample scripts (跟隨上一局 on the same four roads;
//     馬丁加倍注碼 as the amount of two, flat stakes for the other two; 連輸後停止本靴
//     on one): one run each, the processor seconds of each and their ratio.
//
//   bench_scripts --one builtin|script|module SHOES
//     one strategy over SHOES shoes: pattern on 大路 with flat stakes, or 跟隨上一局 on
//     大路 with flat stakes as the sample script or the sample module. Under callgrind
//     only the run itself is counted (bench/callgrind-scripts.sh divides the
//     instructions by the games).
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "FourStrategies.h"
#include "plugins/PlugInRegistry.h"

namespace {

using namespace zavuv;

// The processor seconds of this thread: a run is on one thread, and other work on the
// machine then changes the figure less than the wall time.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const PlugInRegistry& Folder(const char* folder) {
  static PlugInRegistry scripts, modules;
  PlugInRegistry& r = std::strcmp(folder, ZAVUV_SCRIPT_DIR) == 0 ? scripts : modules;
  if (r.Empty()) r.LoadFolder(folder);
  return r;
}

// The item of the registry's component of that caption (UTF-8) in its list.
int Item(const PlugInRegistry& registry, std::string_view kind, const char* caption) {
  const TPlugIns* record = registry.Find(kind, caption);
  if (!record) {
    std::fprintf(stderr, "bench_scripts: %s is not loaded\n", caption);
    std::exit(1);
  }
  return registry.ItemOf(*record);
}

struct Run : bench::Setup {
  explicit Run(int shoes) : bench::Setup(shoes) {
    strategies.clear();
    multi.Strategies.clear();
    multi.Threads = 1;
    multi.KeepRows = false;
  }

  double Seconds() {
    double start = CpuSeconds();
    CALLGRIND_TOGGLE_COLLECT;
    multi.AnalysisAllShoes();
    CALLGRIND_TOGGLE_COLLECT;
    return CpuSeconds() - start;
  }
};

double FourBuiltIns(int shoes, long long& games) {
  bench::Setup setup(shoes);
  setup.multi.Threads = 1;
  setup.multi.KeepRows = false;
  games = setup.games * 4;
  double start = CpuSeconds();
  setup.multi.AnalysisAllShoes();
  return CpuSeconds() - start;
}

double FourScripts(int shoes) {
  const PlugInRegistry& r = Folder(ZAVUV_SCRIPT_DIR);
  const int follow = Item(r, TPlugIns::kBetMethod, "跟隨上一局");
  const int martingale = Item(r, TPlugIns::kBetAmount, "馬丁加倍注碼");
  const int stop = Item(r, TPlugIns::kSetup, "連輸後停止本靴");
  Run run(shoes);
  run.Add(follow, martingale, 0, &r);
  run.Add(follow, BetAmount::kFlat, 2, &r).CreateSetup().ComboBoxSelectChange(stop);
  run.Add(follow, BetAmount::kFlat, 4, &r);
  run.Add(follow, martingale, 1, &r);
  return run.Seconds();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
    std::string which = argv[2];
    Run run(std::atoi(argv[3]));
    if (which == "builtin") {
      run.Add(BetMethod::kPattern, BetAmount::kFlat, 0, nullptr);
    } else if (which == "script" || which == "module") {
      const PlugInRegistry& r = Folder(which == "script" ? ZAVUV_SCRIPT_DIR : ZAVUV_PLUGIN_DIR);
      run.Add(Item(r, TPlugIns::kBetMethod, "跟隨上一局"), BetAmount::kFlat, 0, &r);
    } else {
      std::fprintf(stderr, "bench_scripts --one builtin|script|module SHOES\n");
      return 2;
    }
    double seconds = run.Seconds();
    std::printf("%s: %lld games in %.3f processor s\n", which.c_str(), run.games, seconds);
    return 0;
  }
  int shoes = argc > 1 ? std::atoi(argv[1]) : 1000000;
  long long games = 0;
  double builtIn = FourBuiltIns(shoes, games);
  double scripts = FourScripts(shoes);
  std::printf("scripts: %d shoes, %lld strategy-games, one thread, figures only: four built-in %.2f s, "
              "four script %.2f s (%.2fx; processor seconds of the run's thread)\n",
              shoes, games, builtIn, scripts, scripts / builtIn);
  return 0;
}
