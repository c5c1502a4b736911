// SPDX-License-Identifier: Apache-2.0
#pragma once
// flash --serve: the station's live page, listening from construction on
// (an address it cannot have ends the command before any camera is
// touched, exit 73) until it is destroyed. Its address goes to stderr.
#include <memory>
#include <string>
#include <vector>

#include "cli/views/station_output.h"

namespace corvane::web {
class PageServer;
class StationFeed;
}  // namespace corvane::web

namespace corvane::cli {

class StationPage {
 public:
  // `address`: as --serve gives it; throws Failure.
  StationPage(const std::string& address, const std::string& imagePath,
              const std::vector<std::string>& ports);
  ~StationPage();
  StationPage(const StationPage&) = delete;
  StationPage& operator=(const StationPage&) = delete;

  // Hands each event to the page; never waits for a browser.
  StationEventFeed Feed();

 private:
  std::unique_ptr<web::StationFeed> feed_;
  std::unique_ptr<web::PageServer> server_;
};

}  // namespace corvane::cli
