// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the endpoint-0 thread and the bulk worker meet. The worker serves
// bulk transfers only while the host has the function enabled; a control
// request pauses it first (so no bulk request of the worker is outstanding
// when the camera acts on the request), and a stop ends it. Changes that
// must take back an outstanding request also signal wakeFd(), which the
// worker's endpoint I/O watches.
#include <condition_variable>
#include <mutex>

namespace corvane::gadget {

class WorkerGate {
 public:
  WorkerGate();
  ~WorkerGate();
  WorkerGate(const WorkerGate&) = delete;
  WorkerGate& operator=(const WorkerGate&) = delete;

  int wakeFd() const { return wake_; }

  // The worker's side: waits until it may serve the next transfer; false
  // once stopping. `linkReset` tells whether the camera's link went back to
  // waiting for a header since the last call.
  bool AwaitTurn(bool* linkReset);

  // The worker's side: its endpoint failed (disabled under it); it waits
  // for the host to enable the function again.
  void EndpointFailed();

  void SetEnabled(bool enabled);
  // Returns once the worker waits in AwaitTurn.
  void Pause();
  void Resume(bool linkReset);
  void Stop();

 private:
  void Wake();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool enabled_ = false;
  bool stopping_ = false;
  bool pauseWanted_ = false;
  bool paused_ = false;
  bool linkReset_ = false;
  unsigned enables_ = 0;       // how often the host enabled the function
  unsigned failedEnable_ = 0;  // 1 + the value of enables_ when an endpoint failed
  const int wake_;
};

}  // namespace corvane::gadget
