#pragma once
// Hang guard for a script run that must end by itself: past the deadline the watchdog
// sends the stop request (SIGTERM), which ends a running script at its next count step
// or host call as it does when the program is asked to quit. A test that sees Fired()
// failed: its run would have gone on for minutes or for ever.

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/runtime/stop_signals.h"

namespace testing_support {

class TStopWatchdog {
 public:
  explicit TStopWatchdog(std::chrono::seconds deadline = std::chrono::seconds(60)) {
    InstallStopSignalHandlers();
    thread_ = std::thread([this, deadline] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, deadline, [this] { return stopped_; })) {
        fired_ = true;
        std::raise(SIGTERM);
      }
    });
  }
  ~TStopWatchdog() {
    Stop();
    if (fired_) ClearStopSignal();
  }
  TStopWatchdog(const TStopWatchdog&) = delete;
  TStopWatchdog& operator=(const TStopWatchdog&) = delete;

  // Ends the watch; true when the deadline had passed first.
  bool Fired() {
    Stop();
    return fired_;
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    done_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::condition_variable done_;
  bool stopped_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace testing_support
