// SPDX-License-Identifier: Apache-2.0
#pragma once
// The subcommands. Each returns its exit code or throws Failure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/records/kept_runs.h"
#include "cli/records/run_log.h"
#include "cli/session/usb_session.h"
#include "cli/views/station_output.h"
#include "flash/flash_request.h"

namespace corvane::cli {

int RunList(UsbSession& session, bool json);
int RunCheck(const std::string& path, bool json);
// `device` is the text given with --device; nothing when it was not given.
struct FlashDisplay {
  bool quiet = false;  // only the verdict
  bool json = false;   // JSON Lines events instead of text
};
// `rewrite`: IfDifferent leaves a camera alone whose flash holds the image
// already (--if-different), a success of its own.
// `ports`: only cameras on those port paths (--port); all when empty.
// `kept`: where each camera run is recorded (--log, --history); null for none.
int RunFlash(UsbSession& session, const std::optional<std::string>& device, const std::string& path,
             Rewrite rewrite, FlashDisplay display, const std::vector<std::string>& ports,
             KeptRuns* kept);
// The image into every attached camera of its family, each on a thread of
// its own; exit 0 only when every one of them verified and no device with
// the camera's USB ids stayed silent (one that held the image already counts
// as verified). `json`: JSON Lines,
// each camera's events tagged with its deviceNumber, a summary line last.
// The runs also go to `feed` as the station's JSON events, when there is one.
int RunFlashAll(UsbSession& session, const std::string& path, Rewrite rewrite, bool json,
                const std::vector<std::string>& ports, KeptRuns* kept,
                const StationEventFeed& feed = {});
// Flashes every camera of the image's family as it is plugged in, each on a
// thread of its own, with a verdict line per camera; ends only by a signal.
// With `ports`, only the cameras on those port paths. Every JSON event also
// goes to `feed`, when there is one, whatever the display.
int RunFlashStation(UsbSession& session, const std::string& path, Rewrite rewrite,
                    FlashDisplay display, const std::vector<std::string>& ports, KeptRuns* kept,
                    const StationEventFeed& feed = {});
// Checks the image and the camera's family, then compares the camera's flash
// with the image; writes nothing.
int RunVerify(UsbSession& session, const std::optional<std::string>& device,
              const std::string& path, FlashDisplay display, KeptRuns* kept);
// The first `length` bytes of the camera's flash into `out`, replaced whole.
int RunRead(UsbSession& session, const std::optional<std::string>& device, std::uint32_t length,
            const std::string& out, bool json, KeptRuns* kept);
struct SealChoices {
  bool json = false;
  bool force = false;  // seal an image whose checksum already holds again
};
int RunSeal(std::int32_t family, const std::string& in, const std::string& out,
            SealChoices choices);

}  // namespace corvane::cli
