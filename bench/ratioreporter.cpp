/*
 * Gathers the smallest wall and CPU time per iteration under each benchmark name while runs are
 * reported, then divides every figure by its floor. ReportRuns fills both maps, so printRatios is
 * of use only after the benchmarks have run. The limit applies to wall time; the CPU ratio is just
 * printed.
 */
#include "ratioreporter.h"

#include <algorithm>
#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Aggregates such as a mean or deviation are not single measurements and must not enter
        // the minimum.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // The multiplier is units per second: for microseconds 1e3 / 1e6 = 0.001, so 250 us become
        // 0.25 ms.
        const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const std::string name = run.run_name.function_name;
        const double real = run.GetAdjustedRealTime() * toMs;
        const double cpu = run.GetAdjustedCPUTime() * toMs;
        m_realMs[name] = m_realMs.count(name) ? std::min(m_realMs[name], real) : real;
        m_cpuMs[name] = m_cpuMs.count(name) ? std::min(m_cpuMs[name], cpu) : cpu;
    }
}

bool RatioReporter::printRatios(const std::vector<Figure> &figures, double maxRatio) const
{
    bool within = true;
    std::printf("\n%-40s %12s %12s %8s %10s\n", "figure (wall time per run)", "time, ms", "floor, ms", "ratio",
                "cpu ratio");
    for (const Figure &figure : figures) {
        const std::string floor = figure.name + "/floor";
        // A figure without both times, for example when a filter left one out, gets no row and
        // cannot fail the result.
        if (!m_realMs.count(figure.name) || !m_realMs.count(floor))
            continue;
        const double ratio = m_realMs.at(figure.name) / m_realMs.at(floor);
        const double cpuRatio = m_cpuMs.at(figure.name) / m_cpuMs.at(floor);
        // Exactly at the limit still passes: with maxRatio 2, 6 ms over 3 ms is within.
        const bool over = ratio > maxRatio;
        within = within && !over;
        std::printf("%-40s %12.3f %12.3f %7.2fx %9.2fx%s\n", figure.description.c_str(), m_realMs.at(figure.name),
                    m_realMs.at(floor), ratio, cpuRatio, over ? "  OVER" : "");
    }
    std::printf("floor: the same files read as lines (LineFile::readLines) and outputs of the same sizes\n"
                "written atomically (LineFile::writeBytes); for the exports, the project's inputs read\n"
                "with the readers the exports use.  For the .docx export the output is a zip archive\n"
                "like a .docx: one part of markup-like filler with the unpacked size of the document\n"
                "part, packed in pieces by the same zip library at the same deflate level.\n"
                "Limit: %.1fx.\n",
                maxRatio);
    return within;
}
