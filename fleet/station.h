// SPDX-License-Identifier: Apache-2.0
#pragma once
// A station: every camera it serves flashed with the one checked image, on a
// thread of its own, as it is plugged in, until a stop is asked for and no
// run is under way. A camera is flashed once per plugging in: one that stays
// attached after its run is not flashed again; once it leaves it is
// forgotten, so that plugging it in again gets it a new run. Serve's thread
// sleeps on the source's notifications and on the ends of the runs, which
// come through the same queue; it tells the station's own events (see
// RunListener).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "flash/flash_cameras.h"
#include "fleet/camera_source.h"
#include "fleet/furthest_stage.h"
#include "fleet/image_facts.h"
#include "fleet/recorded_run.h"
#include "fleet/run_listener.h"

namespace corvane::fleet {

struct StationSetting {
  // Whether the station serves a camera, or names a silent device, at
  // `portPath` (empty when the bus cannot tell).
  std::function<bool(const std::string& portPath)> serves;
  ImageFacts image;            // for the records
  bool askCameraInfo = false;  // for the records, before each run talks to its camera
  Rewrite rewrite = Rewrite::Always;
};

class Station {
 public:
  Station(CameraSource& source, const CheckedImage& image, RunListener& listener,
          StationSetting setting);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Serves until a stop is asked for and no run is under way; returns the
  // stop's cause.
  int Serve();

 private:
  struct Camera {
    bool attached = true;
    bool again = false;  // plugged in again before its run ended
    bool running = false;
    std::unique_ptr<RecordedRun> run;
    std::thread thread;
  };

  void Handle(const notify::Message& message);
  void Arrived(std::uint32_t number);
  void Left(std::uint32_t number);
  void Ended(std::uint32_t number);
  void NameSilentDevices();
  bool Running() const;
  void Start(std::uint32_t number, Camera& camera);

  CameraSource& source_;
  const CheckedImage& image_;
  RunListener& listener_;
  StationSetting setting_;
  FurthestStage stages_;
  std::map<std::uint32_t, Camera> cameras_;
  std::set<std::uint64_t> named_;  // the arrivals of the silent devices named
};

}  // namespace corvane::fleet
