#pragma once

#include <atomic>
#include <functional>

// The progress of the document export: one call of the step callback per
// step (the window moves its bar; the callback may be empty) and a cancel
// flag that another thread may set at any time.
class ExportSteps
{
public:
    using StepCallback = std::function<void()>;

    ExportSteps(StepCallback onStep, const std::atomic<bool> *cancel)
        : m_onStep(std::move(onStep)),
          m_cancel(cancel)
    {
    }

    // Makes one step; false when the export is to stop.
    bool step()
    {
        if (m_onStep)
            m_onStep();
        ++m_count;
        return !cancelled();
    }

    bool cancelled() const { return m_cancel && m_cancel->load(); }
    int count() const { return m_count; }

private:
    StepCallback m_onStep;
    const std::atomic<bool> *m_cancel;
    int m_count = 0;
};
