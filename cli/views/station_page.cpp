// SPDX-License-Identifier: Apache-2.0
#include "cli/views/station_page.h"

#include <cstdio>
#include <filesystem>

#include "cli/options/program_name.h"
#include "cli/words/exit_codes.h"
#include "cli/words/failure.h"
#include "fleet/image_facts.h"
#include "web/page_server.h"
#include "web/serve_address.h"
#include "web/station_feed.h"

namespace corvane::cli {
namespace {

// Sets up the station's web page: the address is parsed, the image's file name, length and SHA-256
// go into a feed, and a server is started on that feed. Events published through Feed() then reach
// the page. Bad addresses and refused ports become Failures with their own exit codes.
web::PageImage PageImageOf(const std::string& path) {
  const fleet::ImageFacts facts = fleet::FileFacts(path);
  return {std::filesystem::path(path).filename().string(), facts.length, facts.sha256};
}

}  // namespace

StationPage::StationPage(const std::string& address, const std::string& imagePath,
                         const std::vector<std::string>& ports) {
  const auto serve = web::ParseServeAddress(address);
  if (!serve) {
    throw Failure(kExitUsage, "--serve " + address + ": give PORT, ADDRESS:PORT or [IPv6]:PORT");
  }
  // Made before the server, which takes a reference to it; the member order also destroys the
  // server first.
  feed_ = std::make_unique<web::StationFeed>(PageImageOf(imagePath), ports);
  try {
    server_ = std::make_unique<web::PageServer>(*feed_, serve->host, serve->port);
  } catch (const web::ListenRefused& refused) {
    throw Failure(kExitCantCreate,
                  "cannot serve the station's page on " + address + ": " + refused.what(),
                  "give another port with --serve, or end the program that holds this one");
  }
  std::fprintf(stderr, "%s: the station's page is at %s\n", ProgramName().c_str(),
               web::PageUrl(serve->host, server_->Port()).c_str());
  std::fflush(stderr);
}

// Defined here because the header only forward-declares the types that the unique_ptrs delete.
StationPage::~StationPage() = default;

StationEventFeed StationPage::Feed() {
  // Captures a bare pointer, so the returned function must not be called once the page is
  // destroyed.
  return [feed = feed_.get()](const nlohmann::json& event) { feed->Publish(event); };
}

}  // namespace corvane::cli
