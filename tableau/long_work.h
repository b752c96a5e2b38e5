// Long work and its stop request. The core runs synchronously; a caller that
// must stay responsive (the window) hands it a LongWork that runs the long
// part elsewhere and brings each report back to the caller's own thread, and
// a stop flag that the exact steps check between pivots and between the rows
// of a pivot, ending by throwing Cancelled. A computation given no flag runs
// to its end; a default LongWork runs everything in place.
#pragma once

#include <atomic>
#include <exception>
#include <functional>

namespace tableau {

using StopFlag = std::atomic<bool>;

// What a computation that was asked to stop throws. The tableau it was given
// holds the last whole tableau it wrote (for a solve with a callback, the
// tableau after the last step reported).
struct Cancelled final : std::exception {
  [[nodiscard]] const char* what() const noexcept override { return "Cancelled"; }
};

// Throws Cancelled once `stop` is set; nothing for no flag.
inline void checkStop(const StopFlag* stop) {
  if (stop && stop->load(std::memory_order_relaxed)) throw Cancelled();
}

// How the caller runs the long part of a command.
struct LongWork {
  // Runs `work` and returns once it is done, rethrowing what it threw.
  std::function<void(const std::function<void()>& work)> run;
  // From inside `run`'s work: runs `report` on the caller's side and waits for it.
  std::function<void(const std::function<void()>& report)> report;
  const StopFlag* stop = nullptr;

  void operator()(const std::function<void()>& work) const {
    if (run) {
      run(work);
    } else {
      work();
    }
  }
  void back(const std::function<void()>& what) const {
    if (report) {
      report(what);
    } else {
      what();
    }
  }
};

}  // namespace tableau
