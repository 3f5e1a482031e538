#pragma once
// The test seam of a call that would reach outside the program (a modal box,
// the desktop): while a recorder is set, the call's argument goes to it instead.

#include <QString>

#include <functional>
#include <utility>

namespace gui {

// One seam per Owner class; the recorder receives what would have been shown
// or handed on.
template <class Owner>
class RecorderSeam {
public:
    using Recorder = std::function<void(const QString&)>;

    static void set(Recorder recorder) { slot() = std::move(recorder); }
    // True when a recorder took `value`, so the real call must not run.
    static bool record(const QString& value)
    {
        if (!slot())
            return false;
        slot()(value);
        return true;
    }

private:
    static Recorder& slot()
    {
        static Recorder recorder;
        return recorder;
    }
};

} // namespace gui
