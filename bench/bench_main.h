// The main() every benchmark program shares: TILECOVE_BENCH_MAIN() at the end of the file.
//
//   --once   runs each benchmark a single time (CI builds and runs the programs once, without
//            timing checks); every other --benchmark_* flag is passed on.
//
// Each figure is printed as one line "name: value unit": the time per iteration of each
// benchmark, then each of its counters. A counter's unit comes from the end of its name
// ("total_ms" prints as "<benchmark> total: 12.3 ms"; known endings _ns, _us, _ms, _s, _pct);
// other counters print without a unit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tilecove_bench {

class LineReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = displayName(run);
            if (run.error_occurred) {
                std::printf("%s: failed (%s)\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            // The coefficient of variation of repeated runs is a share, not a time.
            const bool share =
                run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage;
            if (share) {
                std::printf("%s: %.4g %%\n", name.c_str(), run.real_accumulated_time * 100.0);
            } else {
                std::printf("%s: %.6g %s\n", name.c_str(), run.GetAdjustedRealTime(),
                            benchmark::GetTimeUnitString(run.time_unit));
            }
            for (const auto& [counter, value] : run.counters) {
                std::string label = counter;
                std::string unit = splitUnit(label);
                if (share) {
                    std::printf("%s %s: %.4g %%\n", name.c_str(), label.c_str(),
                                value.value * 100.0);
                } else {
                    std::printf("%s %s: %.6g%s%s\n", name.c_str(), label.c_str(), value.value,
                                unit.empty() ? "" : " ", unit.c_str());
                }
            }
        }
        std::fflush(stdout);
    }

  private:
    // The benchmark's name without the timing-mode part ("/manual_time", "/real_time").
    static std::string displayName(const Run& run) {
        std::string name = run.benchmark_name();
        for (const char* part : {"/manual_time", "/real_time"}) {
            size_t at = name.find(part);
            if (at != std::string::npos) name.erase(at, std::strlen(part));
        }
        return name;
    }

    // Takes a unit ending off a counter name: "total_ms" becomes "total" and "ms".
    static std::string splitUnit(std::string& label) {
        struct Ending {
            const char* suffix;
            const char* unit;
        };
        for (const Ending& e : {Ending{"_ns", "ns"}, Ending{"_us", "us"}, Ending{"_ms", "ms"},
                                Ending{"_s", "s"}, Ending{"_pct", "%"}}) {
            size_t n = std::strlen(e.suffix);
            if (label.size() > n && label.compare(label.size() - n, n, e.suffix) == 0) {
                label.resize(label.size() - n);
                return e.unit;
            }
        }
        return {};
    }
};

inline int run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--once") == 0) {
            // A minimum time of 0 stops after the first iteration.
            args.emplace_back("--benchmark_min_time=0");
            args.emplace_back("--benchmark_repetitions=1");
        } else {
            args.emplace_back(argv[i]);
        }
    }
    std::vector<char*> ptrs;
    for (std::string& a : args) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, ptrs.data());
    if (benchmark::ReportUnrecognizedArguments(n, ptrs.data())) return 1;
    LineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace tilecove_bench

#define TILECOVE_BENCH_MAIN()                   \
    int main(int argc, char** argv) {           \
        return tilecove_bench::run(argc, argv); \
    }
