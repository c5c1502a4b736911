// SPDX-License-Identifier: Apache-2.0
// --capture read back by tshark, and --trace on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli_process.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// One usbmon event as tshark dissects it.
struct Urb {
  std::string type;      // 'S' or 'C'
  std::string transfer;  // 0x03 bulk, 0x02 control
  std::string endpoint;
  std::string setup;  // bmRequestType bRequest wValue wIndex wLength, when present
  std::string data;   // hex
};

// Fails the test unless tshark reads the whole file without complaint.
std::vector<Urb> Dissect(const std::string& capture) {
  const std::string tshark = TSHARK_PATH;
  // A missing tshark fails the test instead of skipping it, and the empty result lets the caller's
  // own counts fail too.
  if (tshark.empty()) {
    ADD_FAILURE() << "tshark is not installed; scripts/setup installs it";
    return {};
  }
  const CliRun run = RunProgram(tshark, {"-r", capture,
                                         "-T", "fields",
                                         "-E", "separator=|",
                                         "-e", "usb.urb_type",
                                         "-e", "usb.transfer_type",
                                         "-e", "usb.endpoint_address",
                                         "-e", "usb.bmRequestType",
                                         "-e", "usb.setup.bRequest",
                                         "-e", "usb.setup.wValue",
                                         "-e", "usb.setup.wIndex",
                                         "-e", "usb.setup.wLength",
                                         "-e", "usb.capdata"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Complaints are looked for in stderr as well as in the exit code. The clipped "rror" matches
  // both "Error" and "error".
  for (const char* complaint : {"damaged", "corrupt", "cut short", "isn't", "rror"}) {
    EXPECT_EQ(run.err.find(complaint), std::string::npos) << run.err;
  }
  std::vector<Urb> urbs;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
    // getline yields no field after a trailing separator, so a line whose last column is empty
    // splits into fewer than nine fields. Padding to the nine requested columns keeps fields[8]
    // and the setup fields readable.
    fields.resize(9);
    urbs.push_back({fields[0], fields[1], fields[2],
                    fields[3].empty() ? ""
                                      : fields[3] + " " + fields[4] + " " + fields[5] + " " +
                                            fields[6] + " " + fields[7],
                    fields[8]});
  }
  return urbs;
}

// Keeps submissions only. A transfer appears in the capture once as 'S' and once as 'C', so
// counting both would double every expectation. tshark prints the type with its quotes, hence
// "'S'".
std::vector<Urb> Submissions(const std::vector<Urb>& urbs, const std::string& transfer) {
  std::vector<Urb> found;
  std::copy_if(urbs.begin(), urbs.end(), std::back_inserter(found),
               [&](const Urb& urb) { return urb.type == "'S'" && urb.transfer == transfer; });
  return found;
}

// Counts events whose data begins with the prefix; rfind with position 0 tries no later position.
// A submitted IN transfer has no data yet, so among submissions this finds only what the host
// sent. What the camera sent has to be looked for among all events.
int CountData(const std::vector<Urb>& urbs, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      urbs.begin(), urbs.end(), [&](const Urb& urb) { return urb.data.rfind(prefix, 0) == 0; }));
}

int CountEndpoint(const std::vector<Urb>& urbs, const std::string& endpoint) {
  return static_cast<int>(std::count_if(urbs.begin(), urbs.end(),
                                        [&](const Urb& urb) { return urb.endpoint == endpoint; }));
}

constexpr const char* kBulk = "0x03";
constexpr const char* kControl = "0x02";
// Camera 7 with linkTag 2: the packets of CMD_GET_INFO and CMD_GET_PROGRAM_STATUS.
constexpr const char* kGetInfoPacket = "4f0200070000001740";
// Differs from the packet above only in its last two bytes, the command code with its low byte
// first. Tag 2 and device number 7 come before it.
constexpr const char* kProgramStatusPacket = "4f0200070000002240";

TEST(Capture, ListShowsEveryFramedTransferOfTheRun) {
  ScratchDir dir;
  const std::string capture = dir.Path("list.pcap");
  const CliRun run = RunCli({"--simulate=7:2:tag=2", "--capture", capture, "list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // A framed write is header OUT, answer IN, data OUT; a framed read is header OUT, answer IN,
  // data IN. One exchange of both is therefore 3 OUT and 3 IN. Three exchanges give 9 and 9, or 18
  // submissions, and with their completions 36 events.
  const auto urbs = Dissect(capture);
  // Two identity requests and CMD_GET_INFO: each a framed write and a framed
  // read of header, answer and one data step; each transfer submitted and
  // completed.
  EXPECT_EQ(urbs.size(), 36u);
  const auto bulk = Submissions(urbs, kBulk);
  EXPECT_EQ(bulk.size(), 18u);
  EXPECT_EQ(CountEndpoint(bulk, "0x01"), 9);
  EXPECT_EQ(CountEndpoint(bulk, "0x81"), 9);
  EXPECT_EQ(CountData(bulk, kGetInfoPacket), 1);
  EXPECT_EQ(CountData(bulk, "40"), 1);  // REQ_DEVICE_NUMBER
  EXPECT_EQ(CountData(bulk, "42"), 1);  // REQ_LINK_TAG
  // The camera's answer to REQ_DEVICE_NUMBER: status 0, deviceNumber 7.
  EXPECT_EQ(CountData(urbs, "0000000007000000"), 1);
}

TEST(Capture, FlashRunHoldsItsCommandsInTheirSteps) {
  ScratchDir dir;
  const auto image = SealedImage(2);
  const std::string path = dir.Write("image.bin", image);
  const std::string capture = dir.Path("flash.pcap");
  const CliRun run = RunCli(
      {"flash", "--capture", capture, "--simulate=7:2:tag=2:step=64", "--virtual-time", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto bulk = Submissions(Dissect(capture), kBulk);
  // The number of status polls is taken from the capture, and the totals below are built on it, so
  // the test does not depend on how often the run polls beyond the minimum of two.
  const int polls = CountData(bulk, kProgramStatusPacket);
  EXPECT_GE(polls, 2);
  // Rounds up to whole 64-byte steps, matching step=64 above: 64 bytes give 127 / 64 = 1 step, 65
  // bytes give 128 / 64 = 2.
  const auto steps = [](std::size_t bytes) { return static_cast<int>((bytes + 63) / 64); };
  // Two identity requests and then info, begin, data, the polls and read-back, each a framed write
  // and a framed read. Each framed transfer costs two bulk transfers, header and answer, besides
  // its data steps.
  const int framedTransfers = 2 * 2 + 2 * (1 + 1 + 1 + polls + 1);
  // In order: 4 for the identity requests, then write and read for info, begin, data, polls and
  // read-back. Only two of these depend on the image: the download write, which carries a 9-byte
  // packet head before the image, and the data read back.
  const int dataSteps =
      4 + 1 + 1 + 1 + 1 + steps(9 + image.size()) + 1 + 2 * polls + 1 + steps(image.size());
  EXPECT_EQ(static_cast<int>(bulk.size()), 2 * framedTransfers + dataSteps);
  EXPECT_EQ(CountEndpoint(bulk, "0x01") + CountEndpoint(bulk, "0x81"),
            static_cast<int>(bulk.size()));

  // CMD_BEGIN_DOWNLOAD with the image's length, least significant byte first.
  char beginPacket[32];
  const auto length = static_cast<std::uint32_t>(image.size());
  std::snprintf(beginPacket, sizeof beginPacket, "4f0200070000001980%02x%02x%02x%02x",
                length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, length >> 24);
  EXPECT_EQ(CountData(bulk, beginPacket), 1) << beginPacket;
  EXPECT_EQ(CountData(bulk, "4f0200070000002088"), 1);  // CMD_DOWNLOAD_DATA's first step
  EXPECT_EQ(CountData(bulk, "4f0200070000002148"), 1);  // CMD_READ_BACK
}

TEST(Capture, ResetRequestsAreControlTransfers) {
  ScratchDir dir;
  const std::string capture = dir.Path("reset.pcap");
  // A camera that refuses every framed transfer: each failed identity attempt
  // is followed by a reset. It is listed as attached but silent.
  const CliRun run = RunCli({"--simulate=7:2:step=0", "--capture", capture, "list"});
  ASSERT_EQ(run.exitCode, 76) << run.err;
  EXPECT_NE(run.out.find("no answer to identity request"), std::string::npos) << run.out;

  const auto control = Submissions(Dissect(capture), kControl);
  // Must hold before the loop, which would pass on an empty list without checking a single reset.
  ASSERT_EQ(control.size(), 2u);
  for (const Urb& reset : control) {
    EXPECT_EQ(reset.endpoint, "0x00");
    // bmRequestType 0x41, bRequest 0, wValue 0, wIndex 3 for the interface, wLength 0. The trace
    // test below expects the same request as raw bytes, where wIndex shows as 03 00.
    EXPECT_EQ(reset.setup, "0x41 0 0x0000 3 0");
  }
}

TEST(Trace, PrintsEachTransferInHexOnStderr) {
  const CliRun run = RunCli({"--simulate=7:2:tag=2", "--trace", "list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("IR-CAM QMA"), std::string::npos);
  // The first three lines are header, answer and packet of a framed write. Read as a little-endian
  // signed number, f7 ff ff ff is -9, and the packet that follows has 9 bytes. The closing newline
  // in each string makes sure that nothing follows the last byte.
  for (const char* line : {
           "usb: dev 1 bulk OUT ep 0x01 8 bytes: f7 ff ff ff 00 00 00 00\n",
           "usb: dev 1 bulk IN ep 0x81 8 bytes: 00 02 00 00 00 00 00 00\n",
           "usb: dev 1 bulk OUT ep 0x01 9 bytes: 4f 02 00 07 00 00 00 17 40\n",
           "usb: dev 1 bulk IN ep 0x81 8 bytes: 00 00 00 00 07 00 00 00\n",
       }) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << " not in\n" << run.err;
  }

  const CliRun refused = RunCli({"--simulate=7:2:step=0", "--trace", "list"});
  EXPECT_NE(
      refused.err.find("usb: dev 1 control OUT ep 0x00 setup 41 00 00 00 03 00 00 00 0 bytes\n"),
      std::string::npos)
      << refused.err;
}

TEST(Trace, LongTransfersShowTheirStart) {
  ScratchDir dir;
  const std::string path = dir.Write("image.bin", SealedImage(2));
  const CliRun run =
      RunCli({"--simulate=7:2:tag=2:step=512", "--virtual-time", "--trace", "flash", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // With 512-byte steps the download's first step holds the 9-byte packet head and the first 503
  // bytes of the image.
  const std::size_t packet = run.err.find("bulk OUT ep 0x01 512 bytes: 4f 02 00 07 00 00 00 20 88");
  ASSERT_NE(packet, std::string::npos) << run.err;
  // Cut at the line's end so that the ellipsis must belong to this transfer and not to a later
  // one. Of 512 bytes, 448 are left out, so 64 are shown.
  const std::string line = run.err.substr(packet, run.err.find('\n', packet) - packet);
  EXPECT_NE(line.find(" ... (448 more)"), std::string::npos) << line;
}

}  // namespace
}  // namespace corvane::cli::test
