// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/gadget_options.h"

#include <CLI/CLI.hpp>
#include <map>
#include <sstream>
#include <stdexcept>

namespace corvane::gadget {
namespace {

using sim::LinkDirection;
using sim::LinkPhase;
using sim::TransferFault;

// Matches the word exactly, so case counts and an empty word is refused too. `what` only names the
// field in the error text.
template <typename T>
T Lookup(const std::map<std::string, T>& names, const std::string& word, const std::string& what) {
  const auto found = names.find(word);
  if (found == names.end()) throw std::invalid_argument("unknown fault " + what + ": " + word);
  return found->second;
}

}  // namespace

// Fields count by position: "timeout:in:data:2" gives Timeout, In, Data and skip 2. To set a later
// field, the earlier ones must be spelled out, with "any" where they should not narrow the match.
TransferFault ParseFault(const std::string& text) {
  static const std::map<std::string, TransferFault::Kind> kinds = {
      {"stall", TransferFault::Kind::Stall},
      {"error", TransferFault::Kind::Error},
      {"timeout", TransferFault::Kind::Timeout},
      {"unplug", TransferFault::Kind::Unplug}};
  static const std::map<std::string, LinkDirection> directions = {
      {"any", LinkDirection::Any}, {"out", LinkDirection::Out}, {"in", LinkDirection::In}};
  static const std::map<std::string, LinkPhase> phases = {{"any", LinkPhase::Any},
                                                          {"header", LinkPhase::Header},
                                                          {"answer", LinkPhase::Answer},
                                                          {"data", LinkPhase::Data}};
  std::vector<std::string> fields;
  std::istringstream words(text);
  // getline yields no field after a final colon, so "stall:" reads as "stall", while the gap in
  // "stall::data" becomes an empty direction that Lookup refuses.
  for (std::string field; std::getline(words, field, ':');) fields.push_back(field);
  if (fields.empty() || fields.size() > 4) throw std::invalid_argument("bad fault: " + text);
  TransferFault fault;
  fault.kind = Lookup(kinds, fields[0], "kind");
  // A field left out keeps the default that TransferFault itself sets.
  if (fields.size() > 1) fault.direction = Lookup(directions, fields[1], "direction");
  if (fields.size() > 2) fault.phase = Lookup(phases, fields[2], "phase");
  if (fields.size() > 3) {
    std::size_t used = 0;
    fault.skip = std::stoi(fields[3], &used);
    // stoi stops at the first character that is no digit: "3x" gives 3 with used 1 against a
    // length of 2, and is refused here.
    if (used != fields[3].size() || fault.skip < 0) {
      throw std::invalid_argument("bad fault skip: " + fields[3]);
    }
  }
  return fault;
}

// CLI11 fills plain locals first; the values that need parsing or may be absent move into the
// options only after parse() has returned.
GadgetOptions ParseGadgetOptions(int argc, char** argv) {
  CLI::App app{"Serves a virtual camera as a USB gadget through FunctionFS"};
  std::string camera = "1:2";
  std::vector<std::string> faults;
  std::string udc;
  std::string ready;
  GadgetOptions options;
  app.add_option("--camera", camera, "one camera, in the settings of corvane-cli --simulate");
  app.add_option("--fault", faults, "KIND[:DIRECTION[:PHASE[:SKIP]]], repeatable");
  app.add_option("--name", options.name, "configfs gadget and FunctionFS instance name");
  app.add_option("--udc", udc, "the USB device controller to bind to");
  app.add_flag("--unbound", options.unbound, "leave binding to the caller");
  app.add_option("--ready", ready, "a file created once the camera is served");
  app.parse(argc, argv);

  const std::vector<sim::SimulatedCameraSetup> setups = sim::ParseSimulateSpec(camera);
  // The spec may also yield no camera ("none") or several ("1:0,2:1"); front() below needs the
  // one.
  if (setups.size() != 1) throw std::invalid_argument("--camera takes exactly one camera");
  options.camera = setups.front();
  for (const std::string& fault : faults) options.faults.push_back(ParseFault(fault));
  // An empty value counts as not given, so Serve falls back to FirstUdc().
  if (!udc.empty()) options.udc = udc;
  if (!ready.empty()) options.readyFile = ready;
  return options;
}

}  // namespace corvane::gadget
