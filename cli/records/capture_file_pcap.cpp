// SPDX-License-Identifier: Apache-2.0
#include "cli/records/capture_file.h"
#include "cli/words/failure.h"
#include "kit/capture/pcap_capture.h"

namespace corvane::cli {
namespace {

class PcapCaptureFile final : public CaptureFile {
 public:
  explicit PcapCaptureFile(std::unique_ptr<kit::capture::PcapCapture> capture)
      : capture_(std::move(capture)) {}

  void Record(const kit::TraceRecord& record) override { capture_->Record(record); }
  bool Healthy(std::string* error) const override { return capture_->Healthy(error); }

 private:
  std::unique_ptr<kit::capture::PcapCapture> capture_;
};

}  // namespace

std::unique_ptr<CaptureFile> CaptureFile::Create(const std::string& path) {
  std::string error;
  std::unique_ptr<kit::capture::PcapCapture> capture =
      kit::capture::PcapCapture::Create(path, &error);
  if (!capture) throw Failure(kExitCantCreate, "cannot create the capture: " + error);
  return std::make_unique<PcapCaptureFile>(std::move(capture));
}

}  // namespace corvane::cli
