#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Google Benchmark's console output, and afterwards a table that sets each
// figure against its floor: the time of merely reading the same inputs and
// writing outputs of the same size. Benchmarks are paired by name: "X" is
// the figure, "X/floor" its floor. Of repetitions the best time counts.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Figure
    {
        std::string name;        // the benchmark's name
        std::string description; // what the table calls it
    };

    explicit RatioReporter(OutputOptions options)
        : ConsoleReporter(options)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override;

    // Prints the table; returns false when a figure is more than maxRatio
    // times its floor.
    bool printRatios(const std::vector<Figure> &figures, double maxRatio) const;

private:
    std::map<std::string, double> m_realMs; // best wall time per iteration
    std::map<std::string, double> m_cpuMs;  // best CPU time per iteration
};
